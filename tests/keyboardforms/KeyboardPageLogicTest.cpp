/*
 * Tests the window-free logic of the keyboard page: page size and zoom, the level buttons, hit
 * testing, band and Ctrl selection, click decisions in both modes, the design buttons and the
 * cursor keys. Page holds a file set from SetOf together with a logic set up at zoom 1 with codes
 * assigned, and it collects the logic's log lines. FakeHost stands in for the window: it answers
 * each dialog from fields the test sets and counts messages, repaints, file refreshes and
 * suspend/resume calls. The logic's decisions come back as KeyboardPageAction values, and Perform
 * or the Handle* methods carry them out against the host. A test can therefore check either the
 * decision or its effects.
 */
#include "keyboardforms/KeyboardPageLogic.h"
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/KeyboardSets.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using keyboard_test::CodesText;
using keyboard_test::SetOf;

// The logic over a set at zoom 1 with the codes assigned as a paint would.
struct Page {
    // Declared before logic, so it is destroyed after it; the logic is given only the raw pointer.
    std::unique_ptr<TSoubory> set;
    std::vector<std::string> log;
    // The lambda captures this, so each log line lands in the Page the logic was built in.
    KeyboardPageLogic logic{[this](const std::string &line) { log.push_back(line); }};

    // AssignCodes runs last, so the keys take the codes of the level set just before it.
    explicit Page(std::unique_ptr<TSoubory> s,
                  KeyboardPageLogic::Mode mode = KeyboardPageLogic::Mode::KeyFunctions, int level = 0)
        : set(std::move(s))
    {
        logic.SetFileSet(set.get());
        logic.SetZoom(1.0);
        logic.SetMode(mode);
        logic.SetLevelButton(level);
        logic.AssignCodes();
    }
    TKlavesnice &K() { return *set->Keyboard; }
    // Scale 1.0 both ways matches the zoom of 1 set in the constructor.
    KeyRectangle Rect(int index) { return K().KeyRect(index, 1.0, 1.0); }
    QPoint Centre(int index)
    {
        const KeyRectangle r = Rect(index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Press and release at the same point stay under the drag threshold, so the gesture is decided
    // as a click.
    KeyboardPageAction Click(int index)
    {
        const QPoint p = Centre(index);
        logic.MouseDown(p.x(), p.y(), true, false);
        return logic.MouseUp(p.x(), p.y(), true);
    }
};

// The window around the logic, answering every dialog from the test's script.
class FakeHost : public KeyboardPageHost {
public:
    int Suspended = 0, Resumed = 0, ShowFiles = 0, Repaints = 0;
    std::vector<KeyboardPageMessage> Messages;
    // The picker's answer, and what it was opened with (code, level, inside the bracket).
    std::optional<std::string> PickAnswer;
    struct PickerCall {
        std::string Code;
        int Level;
        bool InBracket;
    };
    std::vector<PickerCall> PickerCalls;
    // The design dialog: sees the design and the request, may change the design; OK or Storno.
    std::function<void(TKlavesaDesign &)> Edit;
    bool EditAnswer = true;
    std::vector<KeyDesignDialogRequest> DesignCalls;
    std::vector<std::string> DesignLine1Seen;
    std::optional<WinColor> ColourAnswer;
    int ColourCalls = 0;
    bool ColourInBracket = false;

    // More suspends than resumes means the call happens while auto closure is suspended, that is,
    // inside the bracket.
    bool InBracket() const { return Suspended > Resumed; }
    void SuspendAutoClosure() override { ++Suspended; }
    void ResumeAutoClosure() override { ++Resumed; }
    void ShowFile() override { ++ShowFiles; }
    void Repaint() override { ++Repaints; }
    void ShowMessage(const KeyboardPageMessage &message) override { Messages.push_back(message); }
    // Records the opening state and returns the scripted answer; an empty optional plays Storno.
    std::optional<std::string> PickKeyFunction(const TSoubory &, const std::string &code, int level) override
    {
        PickerCalls.push_back({code, level, InBracket()});
        return PickAnswer;
    }
    // The request and Line1 are recorded before any edit, so tests see what the dialog opened
    // with. Edit runs only on OK.
    bool EditKeyDesign(TKlavesaDesign &design, const KeyDesignDialogRequest &request) override
    {
        DesignCalls.push_back(request);
        DesignLine1Seen.push_back(design.Line1);
        if (EditAnswer && Edit)
            Edit(design);
        return EditAnswer;
    }
    // Records whether the colour dialog ran inside the bracket; an empty answer is a cancel.
    std::optional<WinColor> ChooseColour(WinColor) override
    {
        ++ColourCalls;
        ColourInBracket = InBracket();
        return ColourAnswer;
    }
};

using Kind = KeyboardPageAction::Kind;
using Mode = KeyboardPageLogic::Mode;
using Title = KeyboardPageMessage::TitleKind;

// --- Size, zoom, level ---

TEST(KeyboardPageLogic, SetKeyboardSizeGivesThePaintAreaAndThePanelAndLogsTheGrid)
{
    struct Case {
        const char *model;
        double zoom;
        bool panel;
        QSize size;
        const char *line;
    };
    for (const Case &c : {
             Case{"ECR 511T", 1.0, false, QSize(2815, 945), "Klavesnice 15 5 0"},
             Case{"ECR 511T", 0.5, false, QSize(1412, 478), "Klavesnice 15 5 0"}, // 1402.5 and 467.5 to even
             Case{"ECR 906F", 1.0, true, QSize(2860, 1122), "Klavesnice 15 8 9"},
             Case{"KX-2730S", 1.0, true, QSize(2860, 1150), "Klavesnice 15 6 7"},
         }) {
        Page page(SetOf(c.model, false));
        page.logic.SetZoom(c.zoom);
        // Clearing the log leaves only the line written by SetKeyboardSize for comparison.
        page.log.clear();
        const KeyboardPageLogic::PageSize s = page.logic.SetKeyboardSize();
        EXPECT_TRUE(s.HasKeyboard) << c.model;
        EXPECT_EQ(s.ToolPanelShown, c.panel) << c.model;
        EXPECT_EQ(s.PaintSize, c.size) << c.model << " " << c.zoom;
        EXPECT_EQ(page.log, std::vector<std::string>{c.line}) << c.model;
    }

    // Without a keyboard, SetKeyboardSize returns a default PageSize and logs the nil line;
    // without any file set there is no keyboard either.
    Page none(SetOf("ECR 9999", false)); // a model without a keyboard
    ASSERT_EQ(none.set->Keyboard, nullptr);
    none.log.clear();
    EXPECT_EQ(none.logic.SetKeyboardSize(), KeyboardPageLogic::PageSize{});
    EXPECT_EQ(none.log, std::vector<std::string>{"Klavesnice je nil"});
    KeyboardPageLogic noSet([](const std::string &) {});
    EXPECT_FALSE(noSet.SetKeyboardSize().HasKeyboard);
}

// Each zoom step multiplies or divides by 1.25: 1 becomes 1.25, then 1.5625, and stepping out
// gives 1.25 again.
TEST(KeyboardPageLogic, ZoomStepsByAQuarterAndStaysWithinItsLimits)
{
    KeyboardPageLogic logic([](const std::string &) {});
    logic.SetZoom(1.0);
    logic.ZoomIn();
    logic.ZoomIn();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 1.5625);
    logic.ZoomOut();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 1.25);

    // Zoom is clamped to the range 0.01 to 10: 9*1.25 = 11.25 stops at 10, and 0.011/1.25 = 0.0088
    // stops at 0.01.
    logic.SetZoom(9.0);
    logic.ZoomIn();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 10.0);
    logic.ZoomIn();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 10.0);
    logic.SetZoom(0.011);
    logic.ZoomOut();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 0.01);
    logic.ZoomOut();
    EXPECT_DOUBLE_EQ(logic.Zoom(), 0.01);

    // TrueSize sets the zoom to the factor it is given, unchanged.
    logic.TrueSize(96.0 / 254.0);
    EXPECT_DOUBLE_EQ(logic.Zoom(), 96.0 / 254.0);

    struct Case {
        double stored, expected;
    };
    // A stored zoom is kept only if it lies within 0.01 to 10, bounds included. Anything else,
    // including 0, negative values and NaN, gives the default.
    for (const Case &c :
         {Case{0.5, 0.5}, Case{0.01, 0.01}, Case{10.0, 10.0}, Case{0.0099, 0.378}, Case{10.01, 0.378},
          Case{0.0, 0.378}, Case{-1.0, 0.378}, Case{std::numeric_limits<double>::quiet_NaN(), 0.378}})
        EXPECT_DOUBLE_EQ(KeyboardPageLogic::StoredZoomOrDefault(c.stored, 0.378), c.expected) << c.stored;
}

// The same button level 2 is used on a model with upper levels and on a flat one; only the first
// paints at level 2.
TEST(KeyboardPageLogic, TheLevelComesFromTheButtonsOnlyOnKeyboardsWithUpperLevels)
{
    Page upper(SetOf("ECR 906F"), Mode::KeyFunctions, 2);
    EXPECT_EQ(upper.logic.PaintLevel(), 2);
    EXPECT_EQ(upper.K().Level, 2); // kept in the keyboard by the assignment
    Page flat(SetOf("ECR 511T"), Mode::KeyFunctions, 2);
    EXPECT_EQ(flat.logic.PaintLevel(), 0);
    EXPECT_EQ(flat.K().Level, 0);

    // A paint gives the keys their codes of the level, as the assignment does.
    QImage image(upper.logic.SetKeyboardSize().PaintSize, QImage::Format_RGB32);
    // The level button alone does not reassign the codes; the paint that follows gives the keys
    // their level-1 codes.
    upper.logic.SetLevelButton(1);
    QPainter painter(&image);
    upper.logic.Paint(painter);
    EXPECT_EQ(upper.K().Level, 1);
    EXPECT_EQ(upper.K().Keys[1].Code, "");     // the journal-feed key
    EXPECT_EQ(upper.K().Keys[2].Code, "1122"); // counter 489 less the feed key's slot: 485
}

// --- Hit test, band, selection ---

TEST(KeyboardPageLogic, HitTestIncludesTheEdgesAndFindsNothingOutside)
{
    // Hits include all four edges of a key rectangle, so key 2 spans 379..507 by 5..133 inclusive.
    // One pixel beyond any edge hits nothing.
    Page page(SetOf("ECR 511T"));
    const KeyRectangle r = page.Rect(2);
    ASSERT_EQ(r, (KeyRectangle{379, 5, 507, 133}));
    struct Case {
        int x, y, index;
    };
    for (const Case &c : {Case{379, 5, 2}, Case{507, 133, 2}, Case{507, 5, 2}, Case{379, 133, 2},
                          Case{378, 60, -1}, Case{508, 60, -1}, Case{400, 134, -1}, Case{400, 4, -1},
                          Case{379, 192, 17}, // top-left corner of the key below
                          Case{5, 5, 0}, Case{-50, -50, -1}, Case{100000, 100, -1}})
        EXPECT_EQ(page.logic.KeyboardHitTest(c.x, c.y), c.index) << c.x << "," << c.y;

    // At another zoom the rectangles scale both ways: key 2 spans 192..256 x 5..69 at 0.5.
    page.logic.SetZoom(0.5);
    // At zoom 0.5 the old left edge 379 lies outside every key.
    for (const Case &c :
         {Case{192, 5, 2}, Case{256, 69, 2}, Case{191, 30, -1}, Case{200, 70, -1}, Case{379, 5, -1}})
        EXPECT_EQ(page.logic.KeyboardHitTest(c.x, c.y), c.index) << c.x << "," << c.y << " at 0.5";

    // A model without a keyboard, or a logic without a file set, finds no key and reports nothing
    // under the mouse.
    Page none(SetOf("ECR 9999", false));
    EXPECT_EQ(none.logic.KeyboardHitTest(5, 5), -1);
    KeyboardPageLogic noSet([](const std::string &) {});
    EXPECT_EQ(noSet.KeyboardHitTest(5, 5), -1);
    EXPECT_FALSE(noSet.IsOverKey(5, 5));
}

// Key 9's column is hidden on level 1, so its centre hits nothing and a click there decides
// nothing.
TEST(KeyboardPageLogic, OnAnUpperLevelOnlyTheShownColumnsAreHit)
{
    Page page(SetOf("ECR 906F"), Mode::KeyFunctions, 1);
    const QPoint shown = page.Centre(8), hidden = page.Centre(9);
    EXPECT_EQ(page.logic.KeyboardHitTest(shown.x(), shown.y()), 8);
    EXPECT_EQ(page.logic.KeyboardHitTest(hidden.x(), hidden.y()), -1);
    EXPECT_EQ(page.Click(9).What, Kind::None); // its code belongs to level 0
    // After switching to level 0 and reassigning, the hidden column is hit again.
    page.logic.SetLevelButton(0);
    page.logic.AssignCodes();
    EXPECT_EQ(page.logic.KeyboardHitTest(hidden.x(), hidden.y()), 9);
}

// Moving up to 5 pixels on each axis, even 5 on both at once, keeps the click pending. Six on
// either axis makes a band, which selects key 8 under it.
TEST(KeyboardPageLogic, FivePixelsAreStillAClickAndSixABand)
{
    struct Case {
        int dx, dy;
        bool pending;
    };
    for (const Case &c : {Case{5, 0, true}, Case{0, -5, true}, Case{5, 5, true}, Case{6, 0, false},
                          Case{0, 6, false}, Case{-6, 0, false}}) {
        Page page(SetOf("ECR 511T"), Mode::Design);
        const QPoint p = page.Centre(8);
        page.logic.MouseDown(p.x(), p.y(), true, false);
        ASSERT_TRUE(page.logic.HasBand());
        page.logic.MouseMove(p.x() + c.dx, p.y() + c.dy);
        EXPECT_EQ(page.logic.KlavClickPending(), c.pending) << c.dx << "," << c.dy;
        EXPECT_EQ(page.logic.GetSelectedKeysText(), c.pending ? "" : "8") << c.dx << "," << c.dy;
        const KeyboardPageAction up = page.logic.MouseUp(p.x() + c.dx, p.y() + c.dy, true);
        // In the design mode a pending click opens the design dialog; a finished band decides
        // nothing.
        EXPECT_EQ(up.What, c.pending ? Kind::DesignDialog : Kind::None);
        EXPECT_FALSE(page.logic.HasBand());
        // Releasing the button always clears the band and resets the drag coordinates to -1.
        EXPECT_EQ(page.logic.KlavDragStartX(), -1);
        EXPECT_EQ(page.logic.KlavDragY(), -1);
    }
}

// A band that only touches a key's edge selects it, and one pixel short selects nothing. The
// selection made by moving stays after the release.
TEST(KeyboardPageLogic, TheBandSelectsKeysItTouchesButNeverEmptyOrCoveredCells)
{
    Page page(SetOf("ECR 511T"), Mode::Design);
    const KeyRectangle k2 = page.Rect(2), k8 = page.Rect(8);
    struct Case {
        const char *name;
        QPoint from, to;
        const char *selected;
    };
    for (const Case &c : {
             Case{"edge only, from the right", {k2.Right, 40}, {k2.Right - 20, 60}, "2"},
             Case{"edge only, from below", {400, k2.Bottom + 20}, {410, k2.Bottom}, "2"},
             Case{"one pixel short", {k2.Right + 1, 40}, {k2.Right + 20, 60}, ""},
             // The corner of the picture: every empty and covered cell sits at (5, 5), and only
             // the receipt-feed key there is a key.
             Case{"top-left corner", {0, 0}, {6, 6}, "0"},
             Case{"two keys", {k2.Left + 3, 20}, {k8.Left, 30}, "2,8"},
         }) {
        page.logic.MouseDown(c.from.x(), c.from.y(), true, false);
        page.logic.MouseMove(c.to.x(), c.to.y());
        EXPECT_EQ(page.logic.GetSelectedKeysText(), c.selected) << c.name;
        page.logic.MouseUp(c.to.x(), c.to.y(), true);
        EXPECT_EQ(page.logic.GetSelectedKeysText(), c.selected) << c.name << ": the selection stays";
    }

    // The whole keyboard: only keys of types 1 to 4.
    const QSize size = page.logic.SetKeyboardSize().PaintSize;
    page.logic.MouseDown(0, 0, true, false);
    page.logic.MouseMove(size.width(), size.height());
    int typed = 0;
    for (const TKlavesa &key : page.K().Keys) {
        EXPECT_EQ(key.Selected, key.KeyType != TKlavesa::NoKey);
        typed += key.KeyType != TKlavesa::NoKey;
    }
    EXPECT_EQ(static_cast<int>(page.logic.SelectedKeys().size()), typed);
}

TEST(KeyboardPageLogic, CtrlClickTogglesAKeyOnlyInTheDesignMode)
{
    // In the key-function mode Ctrl is ignored: the press starts a plain pending click and no
    // band.
    Page page(SetOf("ECR 511T"));
    const QPoint p = page.Centre(8);
    page.logic.MouseDown(p.x(), p.y(), true, true);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "");
    EXPECT_TRUE(page.logic.KlavClickPending()); // a plain click in the key-function mode
    EXPECT_FALSE(page.logic.HasBand());

    // In the design mode Ctrl with the left button toggles the key under the mouse. It asks for a
    // repaint, leaves no pending click and no band, and the release then decides nothing.
    page.logic.SetMode(Mode::Design);
    EXPECT_EQ(page.logic.MouseDown(p.x(), p.y(), true, true).What, Kind::Repaint);
    EXPECT_FALSE(page.logic.KlavClickPending());
    EXPECT_FALSE(page.logic.HasBand());
    EXPECT_EQ(page.logic.MouseUp(p.x(), p.y(), true).What, Kind::None);
    const QPoint q = page.Centre(2);
    page.logic.MouseDown(q.x(), q.y(), true, true);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2,8");
    page.logic.MouseDown(p.x(), p.y(), true, true);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2");
    // Between the keys nothing toggles; the right button is no toggle.
    EXPECT_EQ(page.logic.MouseDown(1200, 69, true, true).What, Kind::None);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2");
    // The right button with Ctrl clears the selection and starts a band instead of toggling.
    EXPECT_EQ(page.logic.MouseDown(p.x(), p.y(), false, true).What, Kind::Repaint);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "");
    EXPECT_TRUE(page.logic.HasBand());

    // The empty cell in the corner of "ECR 22T/24T" is hit, but is no key to select.
    Page corner(SetOf("ECR 22T/24T"), Mode::Design);
    ASSERT_EQ(corner.logic.KeyboardHitTest(5, 5), 0);
    EXPECT_EQ(corner.logic.MouseDown(5, 5, true, true).What, Kind::None);
    EXPECT_EQ(corner.logic.GetSelectedKeysText(), "");
}

// The Handle* methods ask the host to repaint only when the selection text changes. The first
// press, over an empty selection, gives none.
TEST(KeyboardPageLogic, ADragRepaintsOnlyWhenTheSelectionChanges)
{
    Page page(SetOf("ECR 906F"), Mode::Design);
    FakeHost host;
    page.logic.HandleMouseDown(1, 1, true, false, host);
    EXPECT_EQ(host.Repaints, 0); // nothing was selected
    // Across the first row pixel by pixel, then back a little.
    const int y = page.Centre(0).y();
    std::string last;
    int changes = 0;
    for (int x = 1; x < page.Rect(14).Right; ++x) {
        page.logic.HandleMouseMove(x, y, host);
        const std::string now = page.logic.GetSelectedKeysText();
        changes += now != last;
        last = now;
    }
    EXPECT_EQ(last, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14");
    EXPECT_EQ(changes, 15);
    EXPECT_EQ(host.Repaints, 15);
    // A move that still covers the same keys does not repaint.
    page.logic.HandleMouseMove(page.Rect(14).Right - 3, y + 2, host);
    EXPECT_EQ(host.Repaints, 15);
    // Pulling back to just left of key 13 drops keys from the band, a change worth one repaint.
    page.logic.HandleMouseMove(page.Rect(13).Left - 1, y, host);
    EXPECT_EQ(host.Repaints, 16);
    // A new gesture clears the selection once.
    page.logic.HandleMouseDown(1, 1, true, false, host);
    EXPECT_EQ(host.Repaints, 17);
    // Nothing is selected after the new press, so the release changes nothing and does not
    // repaint.
    page.logic.HandleMouseUp(1, 1, true, host);
    EXPECT_EQ(host.Repaints, 17);
}

// --- Clicks in the key-function mode ---

TEST(KeyboardPageLogic, KeyFunctionClicksThatAreRefused)
{
    struct Case {
        const char *name;
        const char *model;
        bool codes;
        const char *codeAt1; // written at character 1 first
        int index;
        std::vector<int> ids;
    };
    // Each refusal shows exactly one message under the Keyboard title, opens no picker and leaves
    // the set unmodified.
    for (const Case &c : {
             Case{"empty key-code file", "ECR 511T", false, nullptr, 2, {827, 825}},
             Case{"tender 1", "ECR 511T", true, "3101", 2, {123}},
             Case{"receipt feed", "ECR 511T", true, nullptr, 0, {123}},
             Case{"covered by the receipt feed", "ECR 511T", true, nullptr, 1, {123}},
             Case{"journal feed", "ECR 906F", true, nullptr, 1, {123}},
             Case{"covered cell", "ECR 511T", false, nullptr, 61, {827, 825}},
             Case{"white empty cell", "ECR 511T", false, nullptr, 3, {427}},
         }) {
        auto set = SetOf(c.model, c.codes);
        // Character 1 of file 15 is the slot read by key 2, as the design tests below also use it.
        if (c.codeAt1)
            set->GetSoubor(15)->WriteTextBlock(c.codeAt1, 1);
        Page page(std::move(set));
        FakeHost host;
        page.logic.Perform(page.logic.DecideClick(c.index), host);
        ASSERT_EQ(host.Messages.size(), 1u) << c.name;
        EXPECT_EQ(host.Messages[0].TextIds, c.ids) << c.name;
        EXPECT_EQ(host.Messages[0].Title, Title::Keyboard) << c.name;
        EXPECT_TRUE(host.PickerCalls.empty()) << c.name;
        EXPECT_FALSE(page.set->Modified) << c.name;
        // Built inside the loop, so LoadLangString returns real texts while the expected message
        // is assembled from the ids, joined by a blank line ("\r\r").
        const CzechTexts czech;
        ASSERT_FALSE(LoadLangString(c.ids[0]).empty());
        std::string text;
        for (int id : c.ids)
            text += (text.empty() ? "" : "\r\r") + LoadLangString(id);
        EXPECT_EQ(host.Messages[0].Text(), text) << c.name;
    }

    // The empty white cell in the top-left corner of "ECR 22T/24T", clicked with the mouse.
    Page page(SetOf("ECR 22T/24T"));
    FakeHost host;
    page.logic.HandleMouseDown(5, 5, true, false, host);
    page.logic.HandleMouseUp(5, 5, true, host);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].TextIds, std::vector<int>{427});
    EXPECT_EQ(host.Messages[0].Title, Title::Keyboard);
    EXPECT_FALSE(host.Messages[0].IsError());
    EXPECT_EQ(host.Messages[0].Text().find("\r\r"), std::string::npos);
    EXPECT_EQ(host.Suspended, 1);
    EXPECT_EQ(host.Resumed, 1);
}

TEST(KeyboardPageLogic, ThePickedCodeLandsAtTheKeysPosition)
{
    Page page(SetOf("ECR 22T/24T"));
    // The key right after the receipt-feed key reads four characters earlier than its counter.
    ASSERT_EQ(page.K().Keys[14].Special, TKlavesa::ReceiptFeed); // row 2 begins N w
    // The picker opens with the key's current code at level 0, inside the bracket, and its answer
    // is written back.
    FakeHost host;
    host.PickAnswer = "2480";
    const QPoint p = page.Centre(15);
    page.logic.HandleMouseDown(p.x(), p.y(), true, false, host);
    page.logic.HandleMouseUp(p.x(), p.y(), true, host);
    ASSERT_EQ(host.PickerCalls.size(), 1u);
    EXPECT_EQ(host.PickerCalls[0].Code, "1007");
    EXPECT_EQ(host.PickerCalls[0].Level, 0);
    EXPECT_TRUE(host.PickerCalls[0].InBracket);
    EXPECT_EQ(host.Resumed, 1);
    const std::string text = CodesText(*page.set);
    // Position is 1-based, so substr(24, 8) holds the new code followed by the next key's
    // unchanged code.
    EXPECT_EQ(page.K().Keys[15].Position, 25);
    EXPECT_EQ(text.substr(24, 8), "24801008"); // only the key's four characters changed
    // The file keeps its length of 280 four-character codes.
    EXPECT_EQ(text.size(), 280u * 4);
    EXPECT_TRUE(page.set->Modified);
    EXPECT_EQ(host.ShowFiles, 1);
    EXPECT_TRUE(host.Messages.empty());
    // After reassigning, the key reads the code that was written.
    page.logic.AssignCodes();
    EXPECT_EQ(page.K().Keys[15].Code, "2480");
}

TEST(KeyboardPageLogic, StornoInThePickerChangesNothing)
{
    // Both an empty optional and an empty string count as Storno: nothing is written, nothing is
    // marked modified and the file is not shown.
    for (const std::optional<std::string> &answer :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Page page(SetOf("ECR 511T"));
        const std::string before = CodesText(*page.set);
        FakeHost host;
        host.PickAnswer = answer;
        const QPoint p = page.Centre(8);
        page.logic.HandleMouseDown(p.x(), p.y(), true, false, host);
        page.logic.HandleMouseUp(p.x(), p.y(), true, host);
        EXPECT_EQ(host.PickerCalls.size(), 1u);
        EXPECT_EQ(CodesText(*page.set), before);
        EXPECT_FALSE(page.set->Modified);
        EXPECT_EQ(host.ShowFiles, 0);
    }
}

TEST(KeyboardPageLogic, UpperLevelsOpenThePickerInFourDigitModeAtTheirOwnPositions)
{
    Page page(SetOf("ECR 906F"), Mode::KeyFunctions, 2);
    FakeHost host;
    host.PickAnswer = "0712";
    const QPoint p = page.Centre(16); // row 2, column 2
    page.logic.HandleMouseDown(p.x(), p.y(), true, false, host);
    page.logic.HandleMouseUp(p.x(), p.y(), true, host);
    ASSERT_EQ(host.PickerCalls.size(), 1u);
    EXPECT_EQ(host.PickerCalls[0].Level, 2);
    const int position = page.K().Keys[16].Position;
    // 769 + 40 - 4 = 805, the 1-based position of this key's code on level 2.
    EXPECT_EQ(position, 769 + 4 * 10 - 4); // the tenth key of the level, less the feed key's slot
    EXPECT_EQ(CodesText(*page.set).substr(static_cast<size_t>(position - 1), 4), "0712");
}

TEST(KeyboardPageLogic, OnlyALeftClickThatStayedAClickDecides)
{
    Page page(SetOf("ECR 511T"));
    const QPoint p = page.Centre(8);
    // A right-button press and release decides nothing.
    page.logic.MouseDown(p.x(), p.y(), false, false);
    EXPECT_EQ(page.logic.MouseUp(p.x(), p.y(), false).What, Kind::None);
    page.logic.MouseDown(p.x(), p.y(), true, false);
    // There is no band in the key-function mode, so a release 40 pixels away, still over key 8,
    // decides the picker.
    EXPECT_EQ(page.logic.MouseUp(p.x() + 40, p.y(), true).What, Kind::Picker); // no band here
    // A release over no key decides nothing.
    EXPECT_EQ(page.logic.MouseUp(1000, 900, true).What, Kind::None);           // no key there
}

// --- Clicks in the design mode ---

TEST(KeyboardPageLogic, ACoveredCellOpensItsDoubleKey)
{
    Page page(SetOf("ECR 511T"), Mode::Design);
    struct Case {
        int cell, key;
    };
    // A cell covered by a double key opens that key's design: cell 61 leads to 60, and 73, 59 and
    // 58 lead to 74. The dialog size comes from the covering key's type.
    for (const Case &c : {Case{61, 60}, Case{73, 74}, Case{59, 74}, Case{58, 74}, Case{60, 60}}) {
        const KeyboardPageAction a = page.logic.DecideClick(c.cell);
        ASSERT_EQ(a.What, Kind::DesignDialog) << c.cell;
        EXPECT_EQ(a.KeyIndex, c.key) << c.cell;
        const TKlavesa &key = page.K().Keys[static_cast<size_t>(c.key)];
        EXPECT_EQ(a.Dialog.Width, page.K().KeyWidth(key.KeyType));
        EXPECT_EQ(a.Dialog.Height, page.K().KeyHeight(key.KeyType));
    }
    // In the key-function mode the cell is refused as no key... unless it carries a code.
    page.logic.SetMode(Mode::KeyFunctions);
    EXPECT_EQ(page.logic.DecideClick(61).What, Kind::Picker);
    EXPECT_EQ(page.logic.DecideClick(61).KeyIndex, 61);
}

TEST(KeyboardPageLogic, TheDesignDialogGetsTheStoredDesignOrTheDefaultWithNames)
{
    auto set = SetOf("ECR 511T");
    // File 15 holds the key codes and file 3 the PLU rows. Both rows give number 23, and the name
    // used is the later row's "Chleba".
    set->GetSoubor(15)->WriteTextBlock("2380", 1); // key 2: PLU 23
    set->GetSoubor(15)->WriteTextBlock("2C0A", 5); // key 8: department 10
    set->GetSoubor(3)->AddRow(-1, "1|23|Rohlik|");
    set->GetSoubor(3)->AddRow(-1, "2|23|Chleba|Tmavy|");
    Page page(std::move(set), Mode::Design);
    FakeHost host;

    // No stored design: the default look with the register name; the label with it.
    KeyboardPageAction a = page.logic.DecideClick(2);
    ASSERT_EQ(a.What, Kind::DesignDialog);
    EXPECT_EQ(a.Design->Name, "2380");
    EXPECT_EQ(a.Design->Line1, "Chleba");
    EXPECT_EQ(a.Dialog, (KeyDesignDialogRequest{"PLU23 - Chleba", 128, false, 128, 128}));
    EXPECT_EQ(page.logic.DecideClick(8).Dialog.Label, "DEPT10");
    // The receipt-feed key uses the set's BonCaption as its label and "BON" as its design name.
    EXPECT_EQ(page.logic.DecideClick(0).Dialog.Label, page.set->KeyFunctions.BonCaption);
    EXPECT_EQ(page.logic.DecideClick(0).Design->Name, "BON");

    // OK adds the edited design.
    host.Edit = [](TKlavesaDesign &d) { d.Line1 = "Houska"; };
    const size_t designs = page.set->KeyDesigns.size();
    // OK adds the edited design, marks the set modified and shows the file once. The dialog saw
    // the default Line1 before Edit ran.
    page.logic.Perform(a, host);
    ASSERT_EQ(page.set->KeyDesigns.size(), designs + 1);
    EXPECT_EQ(page.set->FindKeyDesign("2380", 0)->Line1, "Houska");
    EXPECT_TRUE(page.set->Modified);
    EXPECT_EQ(host.ShowFiles, 1);
    EXPECT_EQ(host.DesignLine1Seen.back(), "Chleba");

    // Now stored: it is what the dialog sees, and OK replaces it.
    page.set->Modified = false;
    a = page.logic.DecideClick(2);
    EXPECT_EQ(a.Design->Line1, "Houska");
    host.Edit = [](TKlavesaDesign &d) { d.KeyColor = 0x123456; };
    // With a stored design the dialog edits that one: OK replaces it in place, so the count stays
    // at one more than before and Line1 is kept.
    page.logic.Perform(a, host);
    ASSERT_EQ(page.set->KeyDesigns.size(), designs + 1);
    EXPECT_EQ(page.set->FindKeyDesign("2380", 0)->KeyColor, 0x123456u);
    EXPECT_EQ(page.set->FindKeyDesign("2380", 0)->Line1, "Houska");
    EXPECT_TRUE(page.set->Modified);

    // Storno keeps everything.
    page.set->Modified = false;
    host.EditAnswer = false;
    // Storno leaves the design and Modified unchanged. ShowFiles stays at 2 from the two OKs, so
    // Storno does not show the file.
    page.logic.Perform(page.logic.DecideClick(2), host);
    EXPECT_EQ(page.set->FindKeyDesign("2380", 0)->KeyColor, 0x123456u);
    EXPECT_FALSE(page.set->Modified);
    EXPECT_EQ(host.ShowFiles, 2);
}

TEST(KeyboardPageLogic, ADesignClickOnAnUnreadableNameShowsTheErrorAndChangesNothing)
{
    struct Case {
        const char *name;
        const char *code;
        const char *pluRow;
    };
    // Both cases fail to read the key's register name. Each shows one error message, opens no
    // dialog, adds no design, closes the bracket and clears the band.
    for (const Case &c : {Case{"PLU code no number", "2380", "1|abc|Rohlik|"},
                          Case{"clerk code no number", "2A1F", nullptr}}) {
        auto set = SetOf("ECR 511T");
        set->GetSoubor(15)->WriteTextBlock(c.code, 1);
        if (c.pluRow)
            set->GetSoubor(3)->AddRow(-1, c.pluRow);
        Page page(std::move(set), Mode::Design);
        FakeHost host;
        const size_t designs = page.set->KeyDesigns.size();
        const QPoint p = page.Centre(2);
        page.logic.HandleMouseDown(p.x(), p.y(), true, false, host);
        page.logic.HandleMouseUp(p.x(), p.y(), true, host);
        ASSERT_EQ(host.Messages.size(), 1u) << c.name;
        EXPECT_TRUE(host.Messages[0].IsError()) << c.name;
        EXPECT_TRUE(host.DesignCalls.empty()) << c.name;
        EXPECT_EQ(page.set->KeyDesigns.size(), designs) << c.name;
        EXPECT_FALSE(page.set->Modified) << c.name;
        EXPECT_EQ(host.Resumed, 1) << c.name;
        EXPECT_FALSE(page.logic.HasBand()) << c.name;
    }
}

// --- Design buttons ---

TEST(KeyboardPageLogic, WithoutASelectionTheDesignButtonsOnlyTellHowToSelect)
{
    // With nothing selected, each button only shows texts 805 and 806 under the main caption. It
    // opens no colour dialog, does not repaint and creates no design.
    for (KeyDesignButton b : {KeyDesignButton::Capitals, KeyDesignButton::Bold, KeyDesignButton::TextColour,
                              KeyDesignButton::KeyColour, KeyDesignButton::UpdateCaption}) {
        Page page(SetOf("ECR 511T"), Mode::Design);
        FakeHost host;
        host.ColourAnswer = 0x112233;
        page.logic.HandleDesignButton(b, host);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_EQ(host.Messages[0].TextIds, (std::vector<int>{805, 806}));
        EXPECT_EQ(host.Messages[0].Title, Title::MainCaption);
        EXPECT_EQ(host.ColourCalls, 0);
        EXPECT_EQ(host.Repaints, 0);
        EXPECT_TRUE(page.set->KeyDesigns.empty());
        EXPECT_FALSE(page.set->Modified);
    }
}

TEST(KeyboardPageLogic, EachDesignButtonChangesEverySelectedKey)
{
    struct Case {
        KeyDesignButton button;
        std::function<void(TKlavesaDesign &)> before;
        std::function<void(const TKlavesaDesign &)> check;
    };
    const auto nothing = [](TKlavesaDesign &) {};
    const std::vector<Case> cases = {
        {KeyDesignButton::Capitals,
         [](TKlavesaDesign &d) {
             d.Line1 = "\x9e\x6c\x75\x74\xfd";
             d.Line3 = "ab";
         },
         [](const TKlavesaDesign &d) {
             EXPECT_EQ(d.Line1, "\x8e\x4c\x55\x54\xdd"); // ŽLUTÝ
             EXPECT_EQ(d.Line3, "AB");
         }},
        {KeyDesignButton::SmallLetters, [](TKlavesaDesign &d) { d.Line2 = "\xc8\x45\xd8"; },
         [](const TKlavesaDesign &d) { EXPECT_EQ(d.Line2, "\xe8\x65\xf8"); }},
        {KeyDesignButton::Bold, nothing,
         [](const TKlavesaDesign &d) {
             EXPECT_EQ(std::vector<int>({d.Style1, d.Style2, d.Style3}), std::vector<int>({2, 2, 2}));
         }},
        {KeyDesignButton::Normal, [](TKlavesaDesign &d) { d.Style1 = 2, d.Style2 = 1, d.Style3 = 3; },
         [](const TKlavesaDesign &d) {
             EXPECT_EQ(std::vector<int>({d.Style1, d.Style2, d.Style3}), std::vector<int>({0, 0, 0}));
         }},
        {KeyDesignButton::Larger, [](TKlavesaDesign &d) { d.Size1 = 3, d.Size2 = 4, d.Size3 = 0; },
         [](const TKlavesaDesign &d) {
             EXPECT_EQ(std::vector<int>({d.Size1, d.Size2, d.Size3}), std::vector<int>({5, 4, 1}));
         }},
        {KeyDesignButton::Smaller, [](TKlavesaDesign &d) { d.Size1 = 4, d.Size2 = 0, d.Size3 = 2; },
         [](const TKlavesaDesign &d) {
             EXPECT_EQ(std::vector<int>({d.Size1, d.Size2, d.Size3}), std::vector<int>({5, 0, 1}));
         }},
        {KeyDesignButton::TextColour, nothing,
         [](const TKlavesaDesign &d) { EXPECT_EQ(d.TextColor, 0x00AB12u); }},
        {KeyDesignButton::KeyColour, nothing,
         [](const TKlavesaDesign &d) { EXPECT_EQ(d.KeyColor, 0x00AB12u); }},
    };
    for (const Case &c : cases) {
        auto set = SetOf("ECR 511T");
        // Key 2 has a stored design, key 8 gets its default one.
        auto stored = std::make_unique<TKlavesaDesign>();
        stored->Name = "1001";
        stored->Size1 = stored->Size2 = stored->Size3 = 2;
        set->KeyDesigns.push_back(std::move(stored));
        Page page(std::move(set), Mode::Design);
        ASSERT_TRUE(page.logic.SelectKeys({2, 8}));
        page.logic.PrepareKlavDesigns();
        ASSERT_EQ(page.set->KeyDesigns.size(), 2u);
        EXPECT_EQ(page.set->KeyDesigns[1]->Name, "1002");
        EXPECT_EQ(page.set->KeyDesigns[1]->Line1, "1002?"); // the default look, without names
        for (auto &d : page.set->KeyDesigns)
            c.before(*d);
        page.set->Modified = false;
        FakeHost host;
        host.ColourAnswer = 0x00AB12;
        page.logic.HandleDesignButton(c.button, host);
        // Only the colour buttons open the colour dialog, once and inside the bracket; every
        // button repaints once and marks the set modified.
        const bool colour = c.button == KeyDesignButton::TextColour || c.button == KeyDesignButton::KeyColour;
        EXPECT_EQ(host.ColourCalls, colour ? 1 : 0);
        EXPECT_EQ(host.ColourInBracket, colour);
        EXPECT_EQ(host.Suspended, colour ? 1 : 0);
        EXPECT_EQ(host.Resumed, host.Suspended);
        EXPECT_EQ(host.Repaints, 1);
        EXPECT_TRUE(host.Messages.empty());
        EXPECT_TRUE(page.set->Modified);
        ASSERT_EQ(page.set->KeyDesigns.size(), 2u);
        for (const auto &d : page.set->KeyDesigns)
            c.check(*d);
    }
}

// Keys 2 and 8 share code 2380, so three selected keys need only two designs. The shared design
// grows by one step, the same as key 9's own design.
TEST(KeyboardPageLogic, DesignButtonsPrepareDesignsAndChangeASharedDesignOnce)
{
    auto set = SetOf("ECR 511T");
    set->GetSoubor(15)->WriteTextBlock("2380", 1);
    set->GetSoubor(15)->WriteTextBlock("2380", 5); // keys 2 and 8 share the code
    Page page(std::move(set), Mode::Design);
    page.logic.SelectKeys({2, 8, 9});
    FakeHost host;
    page.logic.HandleDesignButton(KeyDesignButton::Larger, host);
    ASSERT_EQ(page.set->KeyDesigns.size(), 2u);
    EXPECT_EQ(page.set->KeyDesigns[0]->Name, "2380");
    EXPECT_EQ(page.set->KeyDesigns[0]->Size1, 3); // one step, not two
    EXPECT_EQ(page.set->KeyDesigns[1]->Size1, 3);
}

// ColourAnswer is left empty, so the dialog is cancelled: no design is prepared, nothing is
// repainted and the bracket is still resumed.
TEST(KeyboardPageLogic, ACancelledColourChangesNothing)
{
    Page page(SetOf("ECR 511T"), Mode::Design);
    page.logic.SelectKeys({2});
    FakeHost host;
    page.logic.HandleDesignButton(KeyDesignButton::KeyColour, host);
    EXPECT_EQ(host.ColourCalls, 1);
    EXPECT_TRUE(page.set->KeyDesigns.empty());
    EXPECT_FALSE(page.set->Modified);
    EXPECT_EQ(host.Repaints, 0);
    EXPECT_EQ(host.Resumed, 1);
}

// Each PLU key takes its name from file 3. A short name fills Line1 only; a long one is split over
// the lines, which joined with spaces give the name back. A department with no row keeps its
// default caption.
TEST(KeyboardPageLogic, UpdateCaptionTakesTheRegisterNameAndSplitsALongOne)
{
    auto set = SetOf("ECR 511T");
    set->GetSoubor(15)->WriteTextBlock("2380", 1); // key 2: PLU 23
    set->GetSoubor(15)->WriteTextBlock("2480", 5); // key 8: PLU 24
    set->GetSoubor(15)->WriteTextBlock("2C01", 9); // key 9: department 1, no row
    set->GetSoubor(3)->AddRow(-1, "1|23|Pivo|");
    set->GetSoubor(3)->AddRow(-1, "2|24|Svickova na smetane s knedlikem|");
    Page page(std::move(set), Mode::Design);
    page.logic.SelectKeys({2, 8, 9});
    FakeHost host;
    page.logic.HandleDesignButton(KeyDesignButton::UpdateCaption, host);
    ASSERT_TRUE(host.Messages.empty());
    const TKlavesaDesign *pivo = page.set->FindKeyDesign("2380", 0);
    const TKlavesaDesign *svickova = page.set->FindKeyDesign("2480", 0);
    const TKlavesaDesign *dept = page.set->FindKeyDesign("2C01", 0);
    ASSERT_TRUE(pivo && svickova && dept);
    EXPECT_EQ(pivo->Line1, "Pivo");
    EXPECT_EQ(pivo->Line2, "");
    EXPECT_FALSE(svickova->Line2.empty());
    EXPECT_EQ(svickova->Line1 + " " + svickova->Line2 +
                  (svickova->Line3.empty() ? "" : " " + svickova->Line3),
              "Svickova na smetane s knedlikem");
    // The font height for the split design's size code at key height 128 must be positive.
    const int h = TKlavesaDesign::FontHeightForSize(svickova->Size1, 128);
    EXPECT_GT(h, 0);
    EXPECT_EQ(dept->Line1, "DEPT1"); // no name: the default caption stays
    EXPECT_EQ(host.Repaints, 1);
}

// The clerk row reads, but the PLU row's number "x24" does not. No design is created even for the
// clerk key, and the error is shown under the main caption without a repaint.
TEST(KeyboardPageLogic, UpdateCaptionOnADamagedPLUFileShowsTheErrorAndChangesNothing)
{
    auto set = SetOf("ECR 511T");
    set->GetSoubor(15)->WriteTextBlock("2A05", 1); // key 2: clerk 5
    set->GetSoubor(15)->WriteTextBlock("2480", 5); // key 8: PLU 24
    set->GetSoubor(6)->AddRow(-1, "1|Jana|");
    set->GetSoubor(3)->AddRow(-1, "1|x24|Rohlik|");
    Page page(std::move(set), Mode::Design);
    page.logic.SelectKeys({2, 8});
    FakeHost host;
    page.logic.HandleDesignButton(KeyDesignButton::UpdateCaption, host);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_TRUE(host.Messages[0].IsError());
    EXPECT_EQ(host.Messages[0].Title, Title::MainCaption);
    EXPECT_TRUE(page.set->KeyDesigns.empty());
    EXPECT_FALSE(page.set->Modified);
    EXPECT_EQ(host.Repaints, 0);
}

} // namespace

// --- Keyboard use ---

// The arrows walk the keys of the grid, passing over empty cells and the cells a double key
// covers, and stop at the edge. ECR 511T, 15 keys a row; row 0 is "2 0 1 0 0 0 0 0 1 1 1 1 0 1 1"
// (key types), row 1 "1 1 1 0 1 1 1 0 ...", row 3 ends "0 0 0", row 4 "2 0 1 0 1 1 1 0 1 1 1 1 0 0 4".
TEST(KeyboardPageLogic, TheArrowsMoveTheKeyCursorOverKeysOnly)
{
    using Step = KeyboardPageLogic::CursorStep;
    Page page(SetOf("ECR 511T"));
    // The cursor starts on the first key; the comment above the test lists the key types it walks
    // over.
    EXPECT_EQ(page.logic.CursorKey(), 0); // the first key, a double-width one
    struct Case {
        const char *name;
        Step step;
        int to;
    };
    for (const Case &c : {Case{"over the covered cell", Step::Right, 2}, Case{"over five empty cells", Step::Right, 8},
                          Case{"back", Step::Left, 2}, Case{"down", Step::Down, 17}, Case{"left", Step::Left, 16},
                          Case{"left", Step::Left, 15}, Case{"at the left edge", Step::Left, 15},
                          Case{"up", Step::Up, 0}, Case{"at the top edge", Step::Up, 0},
                          Case{"down to row 4", Step::Down, 15}, Case{"", Step::Down, 30}, Case{"", Step::Down, 45},
                          Case{"", Step::Down, 60}, Case{"at the bottom edge", Step::Down, 60}}) {
        page.logic.MoveCursor(c.step, false);
        EXPECT_EQ(page.logic.CursorKey(), c.to) << c.name;
    }
    // Nine steps right from key 60 pass the empty and covered cells of row 4 and reach key 74.
    for (int i = 0; i < 9; ++i)
        page.logic.MoveCursor(Step::Right, false);
    EXPECT_EQ(page.logic.CursorKey(), 74); // the double key at the end of row 4
    // The cell is reported 1-based as (row, column): 74 = 4*15 + 14 counts row 4, column 14 from
    // zero.
    EXPECT_EQ(page.logic.CursorCell(), std::make_pair(5, 15));
    page.logic.MoveCursor(Step::Up, false);
    EXPECT_EQ(page.logic.CursorKey(), 44) << "over the cell the double key covers";
    EXPECT_FALSE(page.logic.CursorCaption().empty());
    const KeyRectangle r = page.Rect(44);
    // The cursor rectangle is a QRect, whose right and bottom are inclusive, hence one less than
    // the key rectangle's.
    EXPECT_EQ(page.logic.CursorRect(), QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
    // In the key-function mode nothing is selected by keys, as by the mouse.
    EXPECT_EQ(page.logic.ToggleCursorKey().What, Kind::None);
    page.logic.MoveCursor(Step::Left, true);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "");
}

TEST(KeyboardPageLogic, SpaceAndShiftArrowsSelectInTheDesignMode)
{
    using Step = KeyboardPageLogic::CursorStep;
    Page page(SetOf("ECR 511T"), Mode::Design);
    // Space toggles the cursor key, Shift with an arrow adds the key it moves to, and both ask for
    // a repaint.
    page.logic.MoveCursor(Step::Right, false); // 2
    EXPECT_EQ(page.logic.ToggleCursorKey().What, Kind::Repaint);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2");
    EXPECT_EQ(page.logic.MoveCursor(Step::Right, true).What, Kind::Repaint);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2,8");
    page.logic.MoveCursor(Step::Right, true);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2,8,9");
    // Space on an already selected key removes it.
    page.logic.ToggleCursorKey();
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2,8");
    // A plain arrow moves the cursor and leaves the selection.
    page.logic.MoveCursor(Step::Down, false);
    EXPECT_EQ(page.logic.GetSelectedKeysText(), "2,8");
}

TEST(KeyboardPageLogic, EnterOpensTheCursorKeysFunctionInsideTheBracket)
{
    using Step = KeyboardPageLogic::CursorStep;
    Page page(SetOf("ECR 22T/24T"));
    // On this model the cursor starts on key 7. One step down and four to the left reach key 15,
    // the key right after the receipt-feed key.
    EXPECT_EQ(page.logic.CursorKey(), 7);
    page.logic.MoveCursor(Step::Down, false);
    page.logic.MoveCursor(Step::Left, false);
    page.logic.MoveCursor(Step::Left, false);
    page.logic.MoveCursor(Step::Left, false);
    page.logic.MoveCursor(Step::Left, false);
    ASSERT_EQ(page.logic.CursorKey(), 15);
    FakeHost host;
    host.PickAnswer = "2480";
    // Enter follows the mouse-click path: the picker opens with code 1007 inside the bracket, and
    // its answer is written and read back after reassigning.
    page.logic.HandleCursorClick(host);
    ASSERT_EQ(host.PickerCalls.size(), 1u);
    EXPECT_EQ(host.PickerCalls[0].Code, "1007");
    EXPECT_TRUE(host.PickerCalls[0].InBracket);
    EXPECT_EQ(host.Resumed, 1);
    page.logic.AssignCodes();
    EXPECT_EQ(page.K().Keys[15].Code, "2480");
    EXPECT_TRUE(page.set->Modified);
}
