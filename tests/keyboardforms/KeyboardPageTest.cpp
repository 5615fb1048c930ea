// The keyboard page itself, offscreen, driven by mouse events as a user drives it.
#include "keyboardforms/KeyboardPage.h"
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/KeyboardSets.h"
#include "keyboardforms/IKeyboardZoom.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using keyboard_test::CodesText;
using keyboard_test::SetOf;

// The main window as the page sees it: the zoom, the closure bracket and the file page, which
// sizes the keyboard again as the real window does.
class FakeServices : public IClosureBracket, public IOpenFileSet, public IKeyboardZoom {
public:
    // Set is what OpenSet hands to the page. Page must be set before the page can call ShowFile,
    // because ShowFile sizes the page again; Open assigns both before SetServices.
    TSoubory *Set = nullptr;
    KeyboardPage *Page = nullptr;
    double Zoom = 0.5;
    // True only between a SuspendAutoClosure and the next ResumeAutoClosure. The picker and
    // chooser copy it at the moment they are called, so a test can tell whether a dialog ran
    // inside the closure bracket and whether the bracket was closed afterwards.
    bool Suspended = false;
    int Suspends = 0, Resumes = 0, ShowFiles = 0;

    void SuspendAutoClosure() override
    {
        Suspended = true;
        ++Suspends;
    }
    void ResumeAutoClosure() override
    {
        Suspended = false;
        ++Resumes;
    }
    // Communication is always reported free and never busy, so these checks never hold the page
    // back in these tests.
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    TSoubory *OpenSet() const override { return Set; }
    TSoubor *ShownFile() override { return nullptr; }
    // ShowFiles counts how often the page treated an edit as a change to show. The tests expect 1
    // after a stored edit and 0 after a cancelled or refused one.
    void ShowFile() override
    {
        ++ShowFiles;
        Page->SetKeyboardSize();
    }
    double KlavZoom() const override { return Zoom; }
    void SetKlavZoom(double zoom) override { Zoom = zoom; }
    // The 1:1 zoom button takes this scale as the new zoom, which is why the zoom test expects
    // 0.378 afterwards.
    double GetZoomScale() const override { return 0.378; }
};

// One call to the picker: the code the key held, the level it was asked for, and whether auto
// closure was suspended at that moment.
struct PickerCall {
    std::string Code;
    int Level = 0;
    bool InBracket = false;
};

// Records each call, then either throws or returns the preset answer. An empty answer acts as the
// user's Storno, a thrown runtime_error as a failing picker whose message the page must show.
class FakePicker : public KeyFunctionPicker {
public:
    FakePicker(FakeServices &services, std::vector<PickerCall> &calls, std::optional<std::string> answer,
               bool fail)
        : m_services(services), m_calls(calls), m_answer(std::move(answer)), m_fail(fail)
    {}
    std::optional<std::string> Pick(QWidget *, const TSoubory &, const std::string &code, int level) override
    {
        // Recorded before the throw, so a failing call is still counted in pickerCalls.
        m_calls.push_back({code, level, m_services.Suspended});
        if (m_fail)
            throw std::runtime_error("picker failed");
        return m_answer;
    }

private:
    FakeServices &m_services;
    std::vector<PickerCall> &m_calls;
    std::optional<std::string> m_answer;
    bool m_fail;
};

// Records each request. When not ok it returns false and leaves the design untouched. When ok it
// writes the key colour 0x00FF00 and the line "EDITED", which the design-click test then looks for
// in the stored design.
class FakeDesignDialog : public KeyDesignDialogRunner {
public:
    FakeDesignDialog(std::vector<KeyDesignDialogRequest> &requests, bool ok) : m_requests(requests), m_ok(ok)
    {}
    bool Edit(QWidget *, TKlavesaDesign &design, const KeyDesignDialogRequest &request) override
    {
        m_requests.push_back(request);
        if (!m_ok)
            return false;
        design.KeyColor = 0x00FF00;
        design.Line1 = "EDITED";
        return true;
    }

private:
    std::vector<KeyDesignDialogRequest> &m_requests;
    bool m_ok;
};

// Records whether each call came inside the closure bracket and always answers 0x0000FF. The
// design-button test expects that value in both the key colour and the text colour of every
// selected key.
class FakeChooser : public KeyColorChooser {
public:
    FakeChooser(FakeServices &services, std::vector<bool> &inBracket)
        : m_services(services), m_inBracket(inBracket)
    {}
    std::optional<WinColor> Choose(QWidget *, WinColor) override
    {
        m_inBracket.push_back(m_services.Suspended);
        return 0x0000FF;
    }

private:
    FakeServices &m_services;
    std::vector<bool> &m_inBracket;
};

// The page on a window of its own, over one file set, every dialog answered by a fake.
class KeyboardPageWindow : public ::testing::Test {
protected:
    // The order matters. The set and its owner pointer are in place before the page can ask for
    // them, services.Page is set before SetServices because ShowFile calls back into the page, and
    // the fakes are installed before the first click. Looping tests delete the page and call Open
    // again on the same window, so each turn gets a fresh page.
    void Open(std::unique_ptr<TSoubory> s, double zoom = 0.5)
    {
        set = std::move(s);
        services.Set = set.get();
        services.Zoom = zoom;
        window.setWindowTitle(QStringLiteral("VIT Manager test"));
        window.resize(1200, 700);
        page = new KeyboardPage(&window);
        page->setGeometry(0, 0, 1200, 700);
        services.Page = page;
        page->SetServices(&services, &services, &services);
        // The lambda reads the member each time it is called, so the page sees a set replaced by a
        // later Open.
        page->SetFileSetSource([this] { return set.get(); });
        // The default picker answers nothing, so a key-function click changes no code unless a
        // test installs another answer.
        SetPicker(std::nullopt);
        page->SetDesignDialog(std::make_unique<FakeDesignDialog>(designRequests, true));
        page->SetColorChooser(std::make_unique<FakeChooser>(services, chooserInBracket));
        // Sized before show, so the paint box already has its keyboard size when it is first
        // exposed.
        page->SetKeyboardSize();
        // On a real X server the pointer would lie over the window (Xvfb puts it in the middle
        // of the screen), and its enter and motion events would reach the page in the middle
        // of a synthetic drag: it waits in the screen's corner, away from the window.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen->geometry().bottomRight());
        page->show();
        window.show();
        // On a real X server the window is mapped and exposed some time after show(); its
        // map, expose and pointer-enter events arriving between a synthetic press and release
        // would cost the click, and a late expose would paint once more than a test counts.
        // After the exposure, a round trip to the server delivers every event it has sent.
        if (!QTest::qWaitForWindowExposed(&window))
            ADD_FAILURE() << "the window was not exposed";
        // sync waits for the server round trip described above, so no late window event falls into
        // a test's synthetic clicks.
        QGuiApplication::sync();
    }
    // Lets the event loop run until the state the next assertion needs has come.
    static bool Eventually(const std::function<bool()> &condition)
    {
        // Returns false if the condition still fails after 5000 ms. The loop keeps running
        // meanwhile, so queued work such as a level change can finish.
        return QTest::qWaitFor(condition, 5000);
    }
    void SetPicker(std::optional<std::string> answer, bool fail = false)
    {
        page->SetPicker(std::make_unique<FakePicker>(services, pickerCalls, std::move(answer), fail));
    }
    TKlavesnice &K() { return *set->Keyboard; }
    // The centre is taken at the page's current zoom, in paint-box coordinates, using integer
    // division. For example, Left 10 and Right 21 give 15.
    QPoint Centre(int index)
    {
        const double zoom = page->Logic().Zoom();
        const KeyRectangle r = K().KeyRect(index, zoom, zoom);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(page->PaintBox(), Qt::LeftButton, modifiers, at);
        // Lets work queued by the click run before the test asserts on it.
        QApplication::processEvents();
    }
    void Design()
    {
        // Clicks the design-mode button; later clicks then select keys or open the design dialog
        // instead of the picker.
        QTest::mouseClick(page->KlavDesignButton, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::vector<int> Selected() const { return page->Logic().SelectedKeys(); }
    // Joins several language strings with a blank line between them, the way the page builds one
    // message from several. {827, 825} gives string 827, two newlines, then string 825.
    QString Text(std::initializer_list<int> ids) const
    {
        QString text;
        for (int id : ids) {
            if (!text.isEmpty())
                text += QStringLiteral("\n\n");
            text += platform::ToQ(LoadLangString(id));
        }
        return text;
    }

    // czech keeps the Czech texts for the fixture's lifetime. messages records every message box
    // the page raises, with its text, title and icon, instead of showing it.
    const CzechTexts czech;
    ScriptedMessages messages;
    QWidget window;
    std::unique_ptr<TSoubory> set;
    FakeServices services;
    KeyboardPage *page = nullptr;
    std::vector<PickerCall> pickerCalls;
    std::vector<KeyDesignDialogRequest> designRequests;
    std::vector<bool> chooserInBracket;
};

TEST_F(KeyboardPageWindow, StartsInTheKeyFunctionModeSizedAtTheWindowsZoom)
{
    Open(SetOf("ECR 511T"), 1.0);
    EXPECT_TRUE(page->KlavKlavesyButton->isChecked());
    EXPECT_FALSE(page->KlavDesignButton->isChecked());
    for (QToolButton *b : {page->KlavKapitalkyButton, page->KlavMaleButton, page->KlavNormalButton,
                           page->KlavTucneButton, page->KlavVetsiButton, page->KlavMensiButton,
                           page->KlavBarvaPismoButton, page->KlavBarvaButton, page->KlavAktualButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Zoom 1.0 sizes the paint box to the whole keyboard of this model, larger than the 1200 by
    // 700 window, which is why it sits in the scroll box.
    EXPECT_EQ(page->PaintBox()->size(), QSize(2815, 945));
    EXPECT_FALSE(page->KlavExToolPanel->isVisible()); // no upper levels
    EXPECT_EQ(page->KlavScrollBox->widget(), page->PaintBox());
    // Without their commands the read, send, default, CSV and print buttons stay disabled.
    for (QToolButton *b : {page->NacistKlavButton, page->OdeslatKlavButton, page->KlavVychoziButton,
                           page->KlavImportCSVButton, page->KlavExportCSVButton, page->KlavTiskButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    int printed = 0;
    // Only the Print command is given, so only the print button is expected to become enabled.
    KeyboardPage::Commands commands;
    commands.Print = [&printed] { ++printed; };
    page->SetCommands(commands);
    ASSERT_TRUE(page->KlavTiskButton->isEnabled());
    QTest::mouseClick(page->KlavTiskButton, Qt::LeftButton);
    EXPECT_EQ(printed, 1);

    // The design mode enables the formatting buttons; switching back to the key-function mode
    // disables them again.
    Design();
    for (QToolButton *b : {page->KlavKapitalkyButton, page->KlavAktualButton, page->KlavBarvaButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(page->KlavKlavesyButton, Qt::LeftButton);
    EXPECT_FALSE(page->KlavAktualButton->isEnabled());
}

TEST_F(KeyboardPageWindow, ZoomButtonsChangeTheWindowsZoomAndTheSize)
{
    Open(SetOf("ECR 511T"), 1.0);
    // Each plus click multiplies the zoom by 1.25: 1.0 becomes 1.25 and then 1.5625. The minus
    // click divides it back to 1.25.
    QTest::mouseClick(page->KlavLupaPusButton, Qt::LeftButton);
    QTest::mouseClick(page->KlavLupaPusButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(services.Zoom, 1.5625);
    // The paint box follows the zoom through KeyboardPaintSize at the new value.
    EXPECT_EQ(page->PaintBox()->size(), KeyboardPaintSize(K(), 1.5625));
    QTest::mouseClick(page->KlavLupaMinusButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(services.Zoom, 1.25);
    QTest::mouseClick(page->KlavLupa11Button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(services.Zoom, 0.378);
    EXPECT_DOUBLE_EQ(page->Logic().Zoom(), 0.378);
}

TEST_F(KeyboardPageWindow, TheCursorIsAHandOverAKey)
{
    Open(SetOf("ECR 22T/24T"));
    QTest::mouseMove(page->PaintBox(), Centre(15));
    QApplication::processEvents();
    EXPECT_EQ(page->PaintBox()->cursor().shape(), Qt::PointingHandCursor);
    // The point (1, 1) lies on no key in this layout, so the cursor falls back to the arrow.
    QTest::mouseMove(page->PaintBox(), QPoint(1, 1));
    QApplication::processEvents();
    EXPECT_EQ(page->PaintBox()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(KeyboardPageWindow, AKeyFunctionClickWritesThePickedCodeAtTheKeysPosition)
{
    Open(SetOf("ECR 22T/24T"));
    SetPicker(std::string("2480"));
    // Key 15 held "1007". The answer "2480" replaces characters 25 to 28 of the code text (substr
    // index 24), and the next four characters, "1008", stay as they were.
    Click(Centre(15)); // the key right after the receipt-feed key reads characters 25 to 28
    ASSERT_EQ(pickerCalls.size(), 1u);
    EXPECT_EQ(pickerCalls[0].Code, "1007");
    EXPECT_EQ(pickerCalls[0].Level, 0);
    // The picker ran with auto closure suspended, and the check that follows shows the page
    // resumed it afterwards.
    EXPECT_TRUE(pickerCalls[0].InBracket);
    EXPECT_FALSE(services.Suspended);
    EXPECT_EQ(CodesText(*set).substr(24, 8), "24801008");
    EXPECT_TRUE(set->Modified);
    EXPECT_EQ(services.ShowFiles, 1);
    EXPECT_EQ(K().Keys[15].Code, "2480"); // the page drew the key anew
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(KeyboardPageWindow, StornoOrAFailingPickerChangesNothing)
{
    // One turn answers Storno, the other throws. Each turn builds a fresh page and clears the
    // recorded calls, so the counts below apply to that turn only.
    for (bool fail : {false, true}) {
        Open(SetOf("ECR 511T"));
        SetPicker(std::nullopt, fail);
        const std::string before = CodesText(*set);
        messages.asked.clear();
        Click(Centre(8));
        EXPECT_EQ(pickerCalls.size(), 1u);
        pickerCalls.clear();
        EXPECT_EQ(CodesText(*set), before);
        EXPECT_FALSE(set->Modified);
        EXPECT_EQ(services.ShowFiles, 0);
        EXPECT_FALSE(services.Suspended);
        if (fail) {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].icon, QMessageBox::Critical);
            // The exception's own message reaches a critical message box.
            EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("picker failed")));
        } else {
            EXPECT_TRUE(messages.asked.empty());
        }
        delete page;
    }
}

TEST_F(KeyboardPageWindow, RefusedKeyFunctionClicksSayWhy)
{
    struct Case {
        const char *name;
        bool codes;
        const char *codeAt1;
        int index;
        QString text;
    };
    // Each case makes the page refuse the click with a warning titled by string 124 and never call
    // the picker. The cases are: the set built with an empty key-code file; code "3101" written
    // into block 1 of file 15 before clicking key 2; and key 0 clicked.
    for (const Case &c : {
             Case{"empty key-code file", false, nullptr, 2, Text({827, 825})},
             Case{"tender 1", true, "3101", 2, Text({123})},
             Case{"receipt feed", true, nullptr, 0, Text({123})},
         }) {
        auto s = SetOf("ECR 511T", c.codes);
        if (c.codeAt1)
            s->GetSoubor(15)->WriteTextBlock(c.codeAt1, 1);
        Open(std::move(s));
        messages.asked.clear();
        Click(Centre(c.index));
        ASSERT_EQ(messages.asked.size(), 1u) << c.name;
        EXPECT_EQ(messages.asked[0].text, c.text) << c.name;
        EXPECT_EQ(messages.asked[0].title, platform::ToQ(LoadLangString(124))) << c.name;
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning) << c.name;
        EXPECT_TRUE(pickerCalls.empty()) << c.name;
        EXPECT_FALSE(set->Modified) << c.name;
        delete page;
    }
}

TEST_F(KeyboardPageWindow, CtrlClickTogglesKeysOnlyInTheDesignMode)
{
    Open(SetOf("ECR 511T"));
    // In the key-function mode Ctrl is ignored, so the click reaches the picker. Its empty answer
    // leaves the codes and the selection as they were.
    Click(Centre(8), Qt::ControlModifier); // key-function mode: a plain click
    EXPECT_EQ(pickerCalls.size(), 1u);
    EXPECT_TRUE(Selected().empty());

    Design();
    Click(Centre(8), Qt::ControlModifier);
    Click(Centre(9), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{8, 9}));
    // A second Ctrl-click on a selected key removes it; the selection is returned in ascending
    // order.
    Click(Centre(8), Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<int>{9});
    EXPECT_EQ(pickerCalls.size(), 1u);
    EXPECT_TRUE(designRequests.empty());
}

TEST_F(KeyboardPageWindow, ADragRepaintsTheKeyboardOnlyWhenTheSelectionChanges)
{
    Open(SetOf("ECR 511T"));
    Design();
    KeyboardPaintBox *box = page->PaintBox();
    // The drag starts at (2, 2) and moves in 3-pixel steps along a straight line to the centre of
    // key 50. y is interpolated with integer arithmetic: with an end at (302, 152), x = 152 gives
    // y = 2 + 150 * 150 / 300 = 77.
    const QPoint start(2, 2);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, start);
    QApplication::processEvents();
    // Counted after the press, so only repaints caused by the moves are compared.
    const int paintsAtStart = box->KeyboardPaintCount();
    std::string selection = page->Logic().GetSelectedKeysText();
    int changes = 0, moves = 0;
    const QPoint end = Centre(50); // row 3, column 5
    for (int x = start.x(); x <= end.x(); x += 3) {
        const QPoint at(x, start.y() + (end.y() - start.y()) * (x - start.x()) / (end.x() - start.x()));
        QTest::mouseMove(box, at);
        QApplication::processEvents();
        ++moves;
        const std::string now = page->Logic().GetSelectedKeysText();
        if (now != selection)
            ++changes;
        selection = now;
    }
    // More than two changes show the band grows key by key. More than three moves per change show
    // that most moves left the selection alone.
    EXPECT_GT(changes, 2);
    EXPECT_GT(moves, changes * 3);
    // Repaints equal changes: a move that leaves the selection unchanged must not repaint the
    // keyboard.
    EXPECT_EQ(box->KeyboardPaintCount() - paintsAtStart, changes);
    EXPECT_TRUE(page->Logic().HasBand());
    // The band with its selection, as the user sees it.
    box->grab().save(ScreenshotPath("keyboard-page-design-band.png"));
    window.grab().save(ScreenshotPath("keyboard-page-design-band-window.png"));

    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, end);
    QApplication::processEvents();
    EXPECT_FALSE(page->Logic().HasBand());
    const std::vector<int> selected = Selected();
    EXPECT_FALSE(selected.empty());
    // Only real keys are selected, never empty or covered cells.
    for (int index : selected) {
        const int type = K().Keys[static_cast<size_t>(index)].KeyType;
        EXPECT_TRUE(type >= 1 && type <= 4) << index;
    }
    EXPECT_TRUE(designRequests.empty());
}

TEST_F(KeyboardPageWindow, TheKeyFunctionModeShowsNoBand)
{
    Open(SetOf("ECR 511T"));
    // The same press and move as in the design mode, but here they must produce neither a band nor
    // a selection.
    QTest::mousePress(page->PaintBox(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseMove(page->PaintBox(), Centre(30));
    QApplication::processEvents();
    EXPECT_FALSE(page->Logic().HasBand());
    EXPECT_TRUE(Selected().empty());
    page->PaintBox()->grab().save(ScreenshotPath("keyboard-page-key-functions.png"));
    QTest::mouseRelease(page->PaintBox(), Qt::LeftButton, Qt::NoModifier, Centre(30));
}

TEST_F(KeyboardPageWindow, ADesignClickOpensTheDialogAndOKStoresTheDesign)
{
    // One turn cancels the dialog, the other confirms it. The dialog is installed before Design so
    // it replaces the one Open installed.
    for (bool ok : {false, true}) {
        Open(SetOf("ECR 511T"));
        page->SetDesignDialog(std::make_unique<FakeDesignDialog>(designRequests, ok));
        Design();
        designRequests.clear();
        Click(Centre(8));
        ASSERT_EQ(designRequests.size(), 1u) << ok;
        // The request carries the width for the key's type and the keyboard's Height1 as H.
        EXPECT_EQ(designRequests[0].Width, K().KeyWidth(K().Keys[8].KeyType));
        EXPECT_EQ(designRequests[0].H, K().Height1);
        EXPECT_FALSE(services.Suspended);
        // Designs are looked up by the key's code at level 0; a cancelled dialog must leave none.
        const TKlavesaDesign *stored = set->FindKeyDesign(K().Keys[8].Code, 0);
        if (ok) {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->KeyColor, 0x00FF00u);
            EXPECT_EQ(stored->Line1, "EDITED");
            EXPECT_TRUE(set->Modified);
            EXPECT_EQ(services.ShowFiles, 1);
        } else {
            EXPECT_EQ(stored, nullptr);
            EXPECT_FALSE(set->Modified);
            EXPECT_EQ(services.ShowFiles, 0);
        }
        EXPECT_TRUE(pickerCalls.empty());
        delete page;
        // services outlives each page, so its counter is reset for the next turn.
        services.ShowFiles = 0;
    }
}

TEST_F(KeyboardPageWindow, DesignButtonsChangeEverySelectedKey)
{
    Open(SetOf("ECR 511T"));
    Design();
    // Nothing selected: the user is told how to select, titled with the window's caption.
    QTest::mouseClick(page->KlavTucneButton, Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, Text({805, 806}));
    // The title is the caption Open gave the window, not a language string.
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("VIT Manager test"));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(set->Modified);
    EXPECT_TRUE(set->KeyDesigns.empty());
    QTest::mouseClick(page->KlavBarvaButton, Qt::LeftButton);
    EXPECT_EQ(messages.asked.size(), 2u);
    // The colour button also warns first, and the chooser is never reached while nothing is
    // selected.
    EXPECT_TRUE(chooserInBracket.empty()); // the selection is tested before the colour is asked

    Click(Centre(8), Qt::ControlModifier);
    Click(Centre(9), Qt::ControlModifier);
    const int paints = page->PaintBox()->KeyboardPaintCount();
    QTest::mouseClick(page->KlavTucneButton, Qt::LeftButton);
    QApplication::processEvents();
    // A design button repaints the keyboard so the new style shows at once.
    EXPECT_GT(page->PaintBox()->KeyboardPaintCount(), paints);
    QTest::mouseClick(page->KlavBarvaButton, Qt::LeftButton);
    QTest::mouseClick(page->KlavBarvaPismoButton, Qt::LeftButton);
    EXPECT_EQ(chooserInBracket, (std::vector<bool>{true, true}));
    EXPECT_FALSE(services.Suspended);
    EXPECT_EQ(messages.asked.size(), 2u);
    for (int index : {8, 9}) {
        const TKlavesaDesign *d = set->FindKeyDesign(K().Keys[static_cast<size_t>(index)].Code, 0);
        ASSERT_NE(d, nullptr) << index;
        // The bold button sets all three line styles to 2 for each selected key.
        EXPECT_EQ(d->Style1, 2);
        EXPECT_EQ(d->Style2, 2);
        EXPECT_EQ(d->Style3, 2);
        EXPECT_EQ(d->KeyColor, 0x0000FFu);
        EXPECT_EQ(d->TextColor, 0x0000FFu);
    }
    // Exactly one design per selected key, with no extra ones.
    EXPECT_EQ(set->KeyDesigns.size(), 2u);
    EXPECT_TRUE(set->Modified);
}

TEST_F(KeyboardPageWindow, LevelButtonsShowTheUpperLevelsOfA906F)
{
    // This model has upper levels, so the level panel shows and level 0 starts checked.
    Open(SetOf("ECR 906F"), 0.378);
    ASSERT_TRUE(page->KlavExToolPanel->isVisible());
    EXPECT_TRUE(page->Klav0Button->isChecked());
    QTest::mouseClick(page->Klav1Button, Qt::LeftButton);
    // The level may change only after the event loop runs, so the test waits for it before
    // asserting.
    EXPECT_TRUE(Eventually([&] { return K().Level == 1; }));
    EXPECT_EQ(K().Level, 1);
    EXPECT_EQ(page->Logic().PaintLevel(), 1);
    window.grab().save(ScreenshotPath("keyboard-page-906F-level1.png"));
    // A click on level 1 presets the picker to the level.
    Click(Centre(2));
    ASSERT_EQ(pickerCalls.size(), 1u);
    EXPECT_EQ(pickerCalls[0].Level, 1);
}

} // namespace

namespace {

TEST_F(KeyboardPageWindow, WithoutAKeyboardThePageDrawsNothingAndIgnoresClicks)
{
    auto s = SetOf("ECR 511T");
    // The set is left without a keyboard. Every click, mode change and drag below must then do
    // nothing: no dialog, no message, no resize, no change.
    s->Keyboard.reset();
    Open(std::move(s));
    const QSize before = page->PaintBox()->size();
    Click(QPoint(5, 5));
    Click(QPoint(40, 40));
    Design();
    QTest::mousePress(page->PaintBox(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseMove(page->PaintBox(), QPoint(8, 8));
    QTest::mouseRelease(page->PaintBox(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QApplication::processEvents();
    EXPECT_TRUE(pickerCalls.empty());
    EXPECT_TRUE(designRequests.empty());
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(page->PaintBox()->size(), before);
    EXPECT_FALSE(set->Modified);
    EXPECT_EQ(page->PaintBox()->cursor().shape(), Qt::ArrowCursor);
}

} // namespace

namespace {

// The page in English: its captions come from the language tables, not from the Czech defaults.
TEST_F(KeyboardPageWindow, TheEnglishPageTakesItsCaptionsFromTheLanguageTables)
{
    // LanguageScope restores the language when the test ends. The base is switched only around
    // Open and around each lookup, so each caption is compared with the string loaded under the
    // same base the page used to build it.
    LanguageScope language;
    const int saved = Language::Current().Base();
    Language::Current().SetBase(27000);
    Open(SetOf("ECR 906F"), 0.378);
    Language::Current().SetBase(saved);
    const std::pair<QAbstractButton *, int> captions[] = {
        {page->KlavKlavesyButton, 765}, {page->KlavDesignButton, 766}, {page->KlavAktualButton, 815},
        {page->Klav1Button, 21}};
    for (const auto &[button, id] : captions) {
        Language::Current().SetBase(27000);
        const QString expected = platform::ToQ(LoadLangString(id));
        Language::Current().SetBase(saved);
        EXPECT_EQ(button->text(), expected) << button->objectName().toStdString();
        // A non-empty expected string shows that the caption was actually found in the tables.
        EXPECT_FALSE(expected.isEmpty());
    }
    window.grab().save(ScreenshotPath("keyboard-page-en.png"));
}

} // namespace

// Without a mouse: Tab reaches the drawing, which shows its key cursor and names the key under
// it; the arrows move the cursor, Enter opens the key's function, Space and Shift+arrows select
// in the design mode.
TEST_F(KeyboardPageWindow, TheKeysAloneMoveTheCursorPickAFunctionAndSelect)
{
    Open(SetOf("ECR 22T/24T"));
    SetPicker(std::string("2480"));
    KeyboardPaintBox *box = page->PaintBox();
    // The paint box takes Tab focus and the scroll box does not, so Tab lands on the drawing
    // itself.
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(page->KlavScrollBox->focusPolicy() & Qt::TabFocus);
    box->setFocus();
    ASSERT_TRUE(Eventually([&] { return box->hasFocus(); }));
    const QString first = box->accessibleName();
    // The accessible name ends with the cursor key's position.
    EXPECT_TRUE(first.endsWith(QStringLiteral(" (1, 8)"))) << first.toStdString();
    // The cursor is drawn in the highlight colour on the key.
    const QRect cursor = page->Logic().CursorRect();
    const QImage shown = box->grab().toImage();
    // The pixel two rows below the cursor rectangle's top edge, at its centre, shows the palette's
    // highlight colour.
    EXPECT_EQ(shown.pixelColor(cursor.center().x(), cursor.top() + 2), box->palette().color(QPalette::Highlight));

    for (int key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    // After these presses the cursor rests on key 15 at (2, 2), the same key the mouse test
    // clicks. Return then gives the same picker call and the same code text as that click.
    EXPECT_EQ(page->Logic().CursorKey(), 15);
    EXPECT_TRUE(box->accessibleName().endsWith(QStringLiteral(" (2, 2)"))) << box->accessibleName().toStdString();
    EXPECT_NE(box->accessibleName(), first);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(pickerCalls.size(), 1u);
    EXPECT_EQ(pickerCalls[0].Code, "1007");
    EXPECT_TRUE(pickerCalls[0].InBracket);
    EXPECT_FALSE(services.Suspended);
    EXPECT_EQ(CodesText(*set).substr(24, 8), "24801008");
    EXPECT_TRUE(Selected().empty());

    Design();
    box->setFocus();
    // Space selects the cursor key, and Shift+Right moves the cursor to the next key to the right
    // while adding it, giving keys 15 and 17.
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{15, 17}));
    EXPECT_TRUE(messages.asked.empty());
}
