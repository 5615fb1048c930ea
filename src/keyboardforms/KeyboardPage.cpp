/*
 * Builds the keyboard page: a wrapping tool row, a design row with hidden level buttons, and a
 * scroll box holding KeyboardPaintBox. The paint box caches the keyboard picture in a pixmap and
 * sends its mouse, key and focus events back to the page. Each handler first calls RefreshFileSet
 * so m_logic sees the set the source gives now. KeyboardPageLogic then decides, calling the page
 * back as its host for repaints, messages, dialogs and closure suspension. Clicks and gestures run
 * through Guarded, and every zoom change ends in SetKeyboardSize, which resizes the drawing and
 * invalidates the cache.
 */
#include "keyboardforms/KeyboardPage.h"

#include "keyboardforms/IKeyboardZoom.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "widgets/MessageBox.h"
#include "widgets/FlowLayout.h"
#include "widgets/ToolIcons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

// Index of the page's title string, passed to LoadLangString for error titles, keyboard message
// titles and the drawing's fallback accessible name.
constexpr int kKeyboardTitle = 124;

using platform::ToQ;

} // namespace

// --- The drawing ----------------------------------------------------------------------------

KeyboardPaintBox::KeyboardPaintBox(KeyboardPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("KlavPaintBox"));
    // Mouse tracking delivers moves with no button pressed, so the pointer shape over keys follows
    // the mouse while it only hovers.
    setMouseTracking(true);
    // Fixed policy: the scroll area shows the drawing at the size SetKeyboardSize gives it instead
    // of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // StrongFocus lets both Tab and a click give the drawing focus, which the key cursor and the
    // arrow keys depend on.
    setFocusPolicy(Qt::StrongFocus);
}

void KeyboardPaintBox::Invalidate()
{
    // Only the flag is set here; the costly redraw of the keyboard waits until Qt delivers the
    // scheduled paint.
    m_stale = true;
    update();
}

// Only these two areas are invalidated and the pixmap stays valid, so moving the band costs a
// partial copy instead of a redraw; an empty rectangle, as when there is no band, is skipped.
void KeyboardPaintBox::UpdateBand(const QRect &before, const QRect &after)
{
    // The dotted line is one pixel wide on the band's edge.
    if (!before.isEmpty())
        update(before.adjusted(-1, -1, 1, 1));
    if (!after.isEmpty())
        update(after.adjusted(-1, -1, 1, 1));
}

// The pixmap is rebuilt only when stale or when the widget's pixel size changed through a resize
// or a new device pixel ratio; otherwise each paint copies it and draws the band and cursor over
// it.
void KeyboardPaintBox::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // Example: a 400x200 widget at ratio 1.5 needs a 600x300 pixmap; giving the pixmap the same
    // ratio makes drawPixmap at 0,0 cover exactly the 400x200 logical area.
    const QSize pixels = size() * ratio;
    if (m_stale || m_picture.size() != pixels) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(ratio);
        // Filled before painting because PaintKeyboard may return early or stop on an exception,
        // leaving the rest as window background.
        m_picture.fill(palette().color(QPalette::Window));
        QPainter painter(&m_picture);
        m_page.PaintKeyboard(painter);
        m_stale = false;
        // Counts only real redraws of the keyboard, which KeyboardPaintCount reports.
        ++m_paintCount;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    // The band is drawn over the copy on every paint, so dragging it never marks the pixmap stale.
    const QRect band = m_page.BandRect();
    if (!band.isEmpty()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one on the right and bottom because a one-pixel outline of a WxH rectangle
        // covers W+1 by H+1 pixels.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
    // The key cursor, while the drawing has the focus: a frame in the highlight colour.
    const QRect cursor = hasFocus() ? m_page.m_logic.CursorRect() : QRect();
    if (!cursor.isEmpty()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so the three-pixel pen sits mostly inside the key's rectangle.
        painter.drawRect(cursor.adjusted(1, 1, -1, -1));
    }
}

void KeyboardPaintBox::keyPressEvent(QKeyEvent *event)
{
    // Keys the page does not handle go to QWidget, which ignores them so they reach the parent.
    if (!m_page.KlavPaintBoxKey(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void KeyboardPaintBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus arrival renames the drawing for the cursor key, and update() makes the cursor frame
    // appear, since paintEvent draws it only while focused.
    m_page.NameCursorKey();
    update();
}

void KeyboardPaintBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The repaint removes the cursor frame once focus has left.
    update();
}

void KeyboardPaintBox::mousePressEvent(QMouseEvent *event)
{
    // The event position is fractional; toPoint rounds it to the integer pixel the logic works
    // with.
    m_page.KlavPaintBoxMouseDown(event->position().toPoint(), event->button(), event->modifiers());
}

void KeyboardPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    m_page.KlavPaintBoxMouseMove(event->position().toPoint());
}

void KeyboardPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_page.KlavPaintBoxMouseUp(event->position().toPoint(), event->button());
}

// --- The page -------------------------------------------------------------------------------

KeyboardPage::KeyboardPage(QWidget *parent)
    : QWidget(parent), m_picker(std::make_unique<DialogKeyFunctionPicker>()),
      m_designDialog(std::make_unique<DialogKeyDesignRunner>()),
      m_chooser(std::make_unique<QtKeyColorChooser>())
{
    setObjectName(QStringLiteral("KlavPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tool rows wrap onto a second line when the page is narrow (a small screen, or the
    // icons beside the captions), so every button stays whole and the file tree keeps its width.
    auto panel = [this, column](const char *name) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QString::fromLatin1(name));
        auto *row = new widgets::FlowLayout(frame);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);
        column->addWidget(frame);
        return std::make_pair(frame, row);
    };
    // Each caption button is text-only and auto-raised, owned by owner and appended to row, and
    // never narrower than 26 pixels.
    auto button = [](QWidget *owner, QLayout *row, const char *name) {
        auto *b = new QToolButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setMinimumWidth(26);
        row->addWidget(b);
        return b;
    };
    // A sunken vertical separator, fixed at 7 by 20 pixels, between button groups in a row.
    auto bevel = [](QWidget *owner, QLayout *row) {
        auto *line = new QFrame(owner);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(7, 20);
        row->addWidget(line);
    };

    auto [tools, row] = panel("KlavToolPanel");
    // The frame is stored so it can be reached by name as a public member.
    KlavToolPanel = tools;
    NacistKlavButton = button(tools, row, "NacistKlavButton");
    OdeslatKlavButton = button(tools, row, "OdeslatKlavButton");
    bevel(tools, row);
    KlavVychoziButton = button(tools, row, "KlavVychoziButton");
    bevel(tools, row);
    KlavImportCSVButton = button(tools, row, "KlavImportCSVButton");
    KlavExportCSVButton = button(tools, row, "KlavExportCSVButton");
    bevel(tools, row);
    KlavTiskButton = button(tools, row, "KlavTiskButton");
    bevel(tools, row);
    KlavKlavesyButton = button(tools, row, "KlavKlavesyButton");
    KlavDesignButton = button(tools, row, "KlavDesignButton");
    bevel(tools, row);
    KlavLupaPusButton = button(tools, row, "KlavLupaPusButton");
    KlavLupaMinusButton = button(tools, row, "KlavLupaMinusButton");
    KlavLupa11Button = button(tools, row, "KlavLupa11Button");

    auto [design, designRow] = panel("KlavDesignPanel");
    KlavKapitalkyButton = button(design, designRow, "KlavKapitalkyButton");
    KlavMaleButton = button(design, designRow, "KlavMaleButton");
    bevel(design, designRow);
    KlavNormalButton = button(design, designRow, "KlavNormalButton");
    KlavTucneButton = button(design, designRow, "KlavTucneButton");
    bevel(design, designRow);
    KlavVetsiButton = button(design, designRow, "KlavVetsiButton");
    KlavMensiButton = button(design, designRow, "KlavMensiButton");
    bevel(design, designRow);
    KlavBarvaPismoButton = button(design, designRow, "KlavBarvaPismoButton");
    KlavBarvaButton = button(design, designRow, "KlavBarvaButton");
    bevel(design, designRow);
    KlavAktualButton = button(design, designRow, "KlavAktualButton");
    // The level buttons show only for keyboards with upper levels.
    KlavExToolPanel = new QFrame(design);
    KlavExToolPanel->setObjectName(QStringLiteral("KlavExToolPanel"));
    // The three level buttons share a plain row inside their own frame, so the flow layout moves
    // them as one item and hiding the frame hides all three.
    auto *levels = new QHBoxLayout(KlavExToolPanel);
    levels->setContentsMargins(0, 0, 0, 0);
    levels->setSpacing(0);
    Klav0Button = button(KlavExToolPanel, levels, "Klav0Button");
    Klav1Button = button(KlavExToolPanel, levels, "Klav1Button");
    Klav2Button = button(KlavExToolPanel, levels, "Klav2Button");
    designRow->addWidget(KlavExToolPanel);
    // Stays hidden until SetKeyboardSize finds a keyboard whose page size asks for the tool panel.
    KlavExToolPanel->setVisible(false);

    // Bold captions mark the bold-style and text-colour buttons apart from their neighbours.
    QFont bold = KlavTucneButton->font();
    bold.setBold(true);
    KlavTucneButton->setFont(bold);
    KlavBarvaPismoButton->setFont(bold);
    // The colour buttons show a colour while they can be used and grey like the others when not.
    for (auto [b, colour] : {std::pair{KlavBarvaPismoButton, QColor(0xc0, 0, 0)},
                             std::pair{KlavBarvaButton, QColor(0, 0x60, 0xc0)}}) {
        QPalette palette = b->palette();
        // The Disabled group is left alone, so a disabled colour button greys out like the rest.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::ButtonText, colour);
        b->setPalette(palette);
    }

    m_levelGroup = new QButtonGroup(this);
    m_modeGroup = new QButtonGroup(this);
    // Level buttons get ids 0, 1 and 2 so checkedId() is the level itself; the mode group keeps
    // automatic ids and is read through KlavDesignButton->isChecked().
    int id = 0;
    for (QToolButton *b : {Klav0Button, Klav1Button, Klav2Button}) {
        b->setCheckable(true);
        m_levelGroup->addButton(b, id++);
    }
    // Level 0 and key-function mode start checked; both groups are exclusive, so afterwards
    // exactly one button of each stays checked.
    Klav0Button->setChecked(true);
    for (QToolButton *b : {KlavKlavesyButton, KlavDesignButton}) {
        b->setCheckable(true);
        m_modeGroup->addButton(b);
    }
    KlavKlavesyButton->setChecked(true);

    KlavScrollBox = new QScrollArea(this);
    KlavScrollBox->setObjectName(QStringLiteral("KlavScrollBox"));
    // Not resizable: the scroll area keeps the drawing at its fixed size and scrolls when it is
    // larger than the view.
    KlavScrollBox->setWidgetResizable(false);
    KlavScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawing takes the focus itself and shows its key cursor.
    KlavScrollBox->setFocusPolicy(Qt::NoFocus);
    KlavPaintBox = new KeyboardPaintBox(*this, KlavScrollBox);
    // A placeholder until SetKeyboardSize gives the real size.
    KlavPaintBox->setFixedSize(10, 10);
    KlavScrollBox->setWidget(KlavPaintBox);
    column->addWidget(KlavScrollBox, 1);

    // Any click in either group reruns one handler, which reads the group's current state rather
    // than the clicked button.
    connect(m_levelGroup, &QButtonGroup::idClicked, this,
            [this] { Guarded([this] { Klav0ButtonClick(); }); });
    connect(m_modeGroup, &QButtonGroup::buttonClicked, this,
            [this] { Guarded([this] { KlavKlavesyButtonClick(); }); });
    // Binds a click to a page member through a member pointer, running it inside Guarded.
    auto bind = [this](QToolButton *b, void (KeyboardPage::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(KlavLupaPusButton, &KeyboardPage::KlavLupaPusButtonClick);
    bind(KlavLupaMinusButton, &KeyboardPage::KlavLupaMinusButtonClick);
    bind(KlavLupa11Button, &KeyboardPage::KlavLupa11ButtonClick);
    // These lambdas call DesignButtonClick directly because it guards itself.
    const std::pair<QToolButton *, KeyDesignButton> designButtons[] = {
        {KlavKapitalkyButton, KeyDesignButton::Capitals},    {KlavMaleButton, KeyDesignButton::SmallLetters},
        {KlavNormalButton, KeyDesignButton::Normal},         {KlavTucneButton, KeyDesignButton::Bold},
        {KlavVetsiButton, KeyDesignButton::Larger},          {KlavMensiButton, KeyDesignButton::Smaller},
        {KlavBarvaPismoButton, KeyDesignButton::TextColour}, {KlavBarvaButton, KeyDesignButton::KeyColour},
        {KlavAktualButton, KeyDesignButton::UpdateCaption},
    };
    // Init-captures: clang before 16 cannot capture a structured binding by name.
    for (const auto &[b, which] : designButtons)
        connect(b, &QToolButton::clicked, this, [this, which = which] { DesignButtonClick(which); });
    // Members of Commands are read at click time, so a later SetCommands takes effect without
    // reconnecting.
    const std::pair<QToolButton *, std::function<void()> Commands::*> commandButtons[] = {
        {NacistKlavButton, &Commands::Read},
        {OdeslatKlavButton, &Commands::Send},
        {KlavVychoziButton, &Commands::DefaultKeyboard},
        {KlavImportCSVButton, &Commands::ImportCSV},
        {KlavExportCSVButton, &Commands::ExportCSV},
        {KlavTiskButton, &Commands::Print},
    };
    for (const auto &[b, command] : commandButtons)
        connect(b, &QToolButton::clicked, this, [this, command = command] {
            // Copied: the command may replace the page's commands while it runs.
            const std::function<void()> run = m_commands.*command;
            // An empty command does nothing; SetCommands also disables its button.
            if (run)
                Guarded(run);
        });

    // Order: captions first so the widths follow them; SetCommands({}) disables the six command
    // buttons until the owner supplies them; the mode handler hands the starting mode to the logic
    // and sets the design buttons; then the drawing gets its first accessible name.
    ApplyTexts();
    SetCommands({});
    KlavKlavesyButtonClick();
    NameCursorKey();
}

KeyboardPage::~KeyboardPage() = default;

const widgets::WindowTexts &KeyboardPage::LanguageTexts()
{
    // A function-local static, built on the first call and returned by reference to every page.
    static const widgets::WindowTexts texts{
        0,
        {
            {"NacistKlavButton", 7, 8},        {"OdeslatKlavButton", 9, 10},
            {"KlavVychoziButton", 767, 0},     {"KlavImportCSVButton", 879, 871},
            {"KlavExportCSVButton", 880, 876}, {"KlavTiskButton", 804, 0},
            {"KlavKlavesyButton", 765, 0},     {"KlavDesignButton", 766, 0},
            {"KlavKapitalkyButton", 0, 809},   {"KlavMaleButton", 0, 810},
            {"KlavNormalButton", 0, 807},      {"KlavTucneButton", 0, 808},
            {"KlavVetsiButton", 0, 811},       {"KlavMensiButton", 0, 812},
            {"KlavBarvaPismoButton", 0, 813},  {"KlavBarvaButton", 0, 814},
            {"KlavAktualButton", 815, 0},      {"Klav0Button", 19, 20},
            {"Klav1Button", 21, 22},           {"Klav2Button", 23, 24},
        },
        {},
        {
            {"KlavLupaPusButton", "+"},
            {"KlavLupaMinusButton", "\xe2\x88\x92"},
            {"KlavLupa11Button", "1:1"},
            {"KlavKapitalkyButton", "ABC"},
            {"KlavMaleButton", "abc"},
            {"KlavNormalButton", "A"},
            {"KlavTucneButton", "A"},
            {"KlavVetsiButton", "A+"},
            {"KlavMensiButton", "A\xe2\x88\x92"},
            {"KlavBarvaPismoButton", "A"},
            {"KlavBarvaButton", "\xe2\x96\xa0"},
        },
        -1,
        {},
        {},
        {},
        // The keyboard picture goes by the page's title.
        // ui: 124
        {{"KlavScrollBox", 124}},
    };
    return texts;
}

void KeyboardPage::ApplyTexts()
{
    // Widths are fitted to the current captions, so this must run again whenever the captions
    // change; the zoom and glyph-style design buttons keep only their minimum width.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    for (QToolButton *b : {NacistKlavButton, OdeslatKlavButton, KlavVychoziButton, KlavImportCSVButton,
                           KlavExportCSVButton, KlavTiskButton, KlavKlavesyButton, KlavDesignButton,
                           KlavAktualButton, Klav0Button, Klav1Button, Klav2Button})
        b->setFixedWidth(widgets::CaptionedButtonWidth(*b, 20));
}

void KeyboardPage::SetCommands(Commands commands)
{
    // The enabled states below follow whether each function is set; the click lambdas read
    // m_commands when clicked.
    m_commands = std::move(commands);
    NacistKlavButton->setEnabled(static_cast<bool>(m_commands.Read));
    OdeslatKlavButton->setEnabled(static_cast<bool>(m_commands.Send));
    KlavVychoziButton->setEnabled(static_cast<bool>(m_commands.DefaultKeyboard));
    KlavImportCSVButton->setEnabled(static_cast<bool>(m_commands.ImportCSV));
    KlavExportCSVButton->setEnabled(static_cast<bool>(m_commands.ExportCSV));
    KlavTiskButton->setEnabled(static_cast<bool>(m_commands.Print));
}

void KeyboardPage::SetPicker(std::unique_ptr<KeyFunctionPicker> picker)
{
    // A null argument restores the dialog-backed picker, so m_picker is never null when
    // PickKeyFunction uses it.
    m_picker = picker ? std::move(picker) : std::make_unique<DialogKeyFunctionPicker>();
}

void KeyboardPage::SetDesignDialog(std::unique_ptr<KeyDesignDialogRunner> dialog)
{
    m_designDialog = dialog ? std::move(dialog) : std::make_unique<DialogKeyDesignRunner>();
}

void KeyboardPage::SetColorChooser(std::unique_ptr<KeyColorChooser> chooser)
{
    m_chooser = chooser ? std::move(chooser) : std::make_unique<QtKeyColorChooser>();
}

bool KeyboardPage::RefreshFileSet()
{
    // The logic always gets the current set, null included, so it never keeps a set the main
    // window has since replaced; true only when a set with a Keyboard is open.
    TSoubory *set = m_fileSet ? m_fileSet() : nullptr;
    m_logic.SetFileSet(set);
    return set != nullptr && set->Keyboard != nullptr;
}

void KeyboardPage::SetKeyboardSize()
{
    RefreshFileSet();
    // The zoom is taken from IKeyboardZoom when one is set, so a zoom changed elsewhere applies
    // here too.
    if (m_zoom != nullptr)
        m_logic.SetZoom(m_zoom->KlavZoom());
    const KeyboardPageLogic::PageSize size = m_logic.SetKeyboardSize();
    // Without a keyboard the drawing keeps its old size and level panel visibility but is still
    // repainted.
    if (size.HasKeyboard) {
        KlavExToolPanel->setVisible(size.ToolPanelShown);
        KlavPaintBox->setFixedSize(size.PaintSize);
    }
    Repaint();
}

void KeyboardPage::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        // Either way the drawing is scheduled for a repaint so a half-finished gesture leaves no
        // stale band or cursor; exceptions not derived from std::exception are swallowed with no
        // message.
        KlavPaintBox->update();
        widgets::ShowError(this, ToQ(LoadLangString(kKeyboardTitle)), ToQ(e.what()));
    } catch (...) {
        KlavPaintBox->update();
    }
}

// --- Painting and the mouse -----------------------------------------------------------------

void KeyboardPage::PaintKeyboard(QPainter &painter)
{
    try {
        // Without an open keyboard the pixmap stays the plain background fill.
        if (!RefreshFileSet())
            return;
        // checkedId() is -1 when no level button is checked; max turns that into level 0.
        m_logic.SetLevelButton(std::max(0, m_levelGroup->checkedId()));
        m_logic.Paint(painter);
    } catch (const std::exception &) {
        // A paint cannot ask the user; the keyboard stays as far as it was drawn.
    }
}

QRect KeyboardPage::BandRect() const
{
    if (!m_logic.HasBand())
        return {};
    return m_logic.Band();
}

void KeyboardPage::KlavPaintBoxMouseDown(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    Guarded([&] {
        RefreshFileSet();
        // The band is read before and after the logic handles the press so only the areas it left
        // and entered are repainted; the logic sees only whether the button was the left one and
        // whether Ctrl was held.
        const QRect before = BandRect();
        m_logic.HandleMouseDown(at.x(), at.y(), button == Qt::LeftButton,
                                modifiers.testFlag(Qt::ControlModifier), *this);
        KlavPaintBox->UpdateBand(before, BandRect());
    });
}

void KeyboardPage::KlavPaintBoxMouseMove(QPoint at)
{
    Guarded([&] {
        RefreshFileSet();
        // The hand cursor marks positions over a key, the arrow everything else.
        KlavPaintBox->setCursor(m_logic.IsOverKey(at.x(), at.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const QRect before = BandRect();
        m_logic.HandleMouseMove(at.x(), at.y(), *this);
        KlavPaintBox->UpdateBand(before, BandRect());
    });
}

void KeyboardPage::KlavPaintBoxMouseUp(QPoint at, Qt::MouseButton button)
{
    // Read outside Guarded, and the band updated after it, so the old band is erased even when
    // handling the release throws.
    const QRect before = BandRect();
    Guarded([&] {
        // The decision reads the keys' codes: give them as the picture shows them, even when the
        // file changed since it was drawn.
        if (RefreshFileSet())
            m_logic.AssignCodes();
        // Runs even when no keyboard is open, so the logic can end the gesture.
        m_logic.HandleMouseUp(at.x(), at.y(), button == Qt::LeftButton, *this);
    });
    KlavPaintBox->UpdateBand(before, BandRect());
}

bool KeyboardPage::KlavPaintBoxKey(int key, Qt::KeyboardModifiers modifiers)
{
    using Step = KeyboardPageLogic::CursorStep;
    // Example: Shift+Right becomes Step::Right with extend set; Space has no step and toggles the
    // cursor key; Enter clicks the cursor key instead of moving it.
    const std::optional<Step> step = key == Qt::Key_Left    ? std::optional(Step::Left)
                                     : key == Qt::Key_Right ? std::optional(Step::Right)
                                     : key == Qt::Key_Up    ? std::optional(Step::Up)
                                     : key == Qt::Key_Down  ? std::optional(Step::Down)
                                                            : std::nullopt;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Other keys return false so keyPressEvent passes them to QWidget.
    if (!step && !enter && key != Qt::Key_Space)
        return false;
    Guarded([&] {
        // Without a keyboard the key is still consumed: the function returns true and the drawing
        // repaints.
        if (!RefreshFileSet())
            return;
        if (enter) {
            m_logic.HandleCursorClick(*this);
        } else {
            const KeyboardPageAction action = step ? m_logic.MoveCursor(*step, modifiers.testFlag(Qt::ShiftModifier))
                                                   : m_logic.ToggleCursorKey();
            m_logic.Perform(action, *this);
        }
        const QRect cursor = m_logic.CursorRect();
        // The margins are half the key plus 5 pixels around its centre, so the whole key and a
        // small border scroll into view; a 40x30 key asks for 25 and 20 pixels.
        if (!cursor.isEmpty())
            KlavScrollBox->ensureVisible(cursor.center().x(), cursor.center().y(), cursor.width() / 2 + 5,
                                         cursor.height() / 2 + 5);
        NameCursorKey();
    });
    // Outside Guarded, so the cursor frame repaints even if the action threw.
    KlavPaintBox->update();
    return true;
}

void KeyboardPage::NameCursorKey()
{
    QString name;
    // A negative CursorKey means there is no cursor key, and the page title names the drawing
    // instead.
    if (RefreshFileSet() && m_logic.CursorKey() >= 0) {
        const auto [row, column] = m_logic.CursorCell();
        // Example: caption X at row 2, column 5 gives "X (2, 5)".
        name = QStringLiteral("%1 (%2, %3)").arg(ToQ(m_logic.CursorCaption())).arg(row).arg(column);
    } else {
        name = ToQ(LoadLangString(kKeyboardTitle));
    }
    // The name is set only when it differs from the current one.
    if (KlavPaintBox->accessibleName() != name)
        KlavPaintBox->setAccessibleName(name);
}

// --- Buttons --------------------------------------------------------------------------------

void KeyboardPage::Klav0ButtonClick()
{
    // A level change only invalidates the picture; the band and zoom stay as they are.
    m_logic.SetLevelButton(std::max(0, m_levelGroup->checkedId()));
    Repaint();
}

void KeyboardPage::KlavKlavesyButtonClick()
{
    // The mode follows which mode button is checked, while the logic decides whether the design
    // buttons are usable in it.
    m_logic.SetMode(KlavDesignButton->isChecked() ? KeyboardPageLogic::Mode::Design
                                                  : KeyboardPageLogic::Mode::KeyFunctions);
    const bool design = m_logic.DesignButtonsEnabled();
    for (QToolButton *b :
         {KlavKapitalkyButton, KlavMaleButton, KlavNormalButton, KlavTucneButton, KlavVetsiButton,
          KlavMensiButton, KlavBarvaPismoButton, KlavBarvaButton, KlavAktualButton})
        b->setEnabled(design);
}

void KeyboardPage::KlavLupaPusButtonClick()
{
    m_logic.ZoomIn();
    // The logic's zoom is stored before SetKeyboardSize, which reads it back from IKeyboardZoom,
    // so the two agree.
    if (m_zoom != nullptr)
        m_zoom->SetKlavZoom(m_logic.Zoom());
    SetKeyboardSize();
}

void KeyboardPage::KlavLupaMinusButtonClick()
{
    m_logic.ZoomOut();
    if (m_zoom != nullptr)
        m_zoom->SetKlavZoom(m_logic.Zoom());
    SetKeyboardSize();
}

void KeyboardPage::KlavLupa11ButtonClick()
{
    // Without IKeyboardZoom the scale is the horizontal logical DPI divided by 254; 96 dpi gives
    // about 0.378.
    m_logic.TrueSize(m_zoom != nullptr ? m_zoom->GetZoomScale() : logicalDpiX() / 254.0);
    if (m_zoom != nullptr)
        m_zoom->SetKlavZoom(m_logic.Zoom());
    SetKeyboardSize();
}

void KeyboardPage::DesignButtonClick(KeyDesignButton button)
{
    // Same guard as the gestures; the logic may call back into the page for dialogs or messages.
    Guarded([&] {
        RefreshFileSet();
        m_logic.HandleDesignButton(button, *this);
    });
}

// --- What the logic asks of the page --------------------------------------------------------

void KeyboardPage::SuspendAutoClosure()
{
    // Without a closure bracket both suspend and resume do nothing.
    if (m_closures != nullptr)
        m_closures->SuspendAutoClosure();
}

void KeyboardPage::ResumeAutoClosure()
{
    if (m_closures != nullptr)
        m_closures->ResumeAutoClosure();
}

void KeyboardPage::ShowFile()
{
    // With a file page the main window shows the file; otherwise the page only resizes and
    // repaints its own drawing.
    if (m_files != nullptr)
        m_files->ShowFile();
    else
        SetKeyboardSize();
}

void KeyboardPage::Repaint()
{
    // Only invalidates the cached picture; the redraw comes with the next paint.
    KlavPaintBox->Invalidate();
}

void KeyboardPage::ShowMessage(const KeyboardPageMessage &message)
{
    widgets::MessageRequest request;
    // Errors use the critical icon, every other message the warning icon.
    request.icon = message.IsError() ? QMessageBox::Critical : QMessageBox::Warning;
    // Keyboard messages take the page's title, all others the enclosing window's title.
    request.title = message.Title == KeyboardPageMessage::TitleKind::Keyboard
                        ? ToQ(LoadLangString(kKeyboardTitle))
                        : window()->windowTitle();
    // The paragraphs are separated by carriage returns; the box breaks lines at line feeds.
    request.text = platform::ToQLines(message.Text());
    widgets::ShowMessage(this, request);
}

std::optional<std::string> KeyboardPage::PickKeyFunction(const TSoubory &set, const std::string &code,
                                                         int level)
{
    // The setters keep these three members non-null, so the calls go to either a test replacement
    // or the real dialog.
    return m_picker->Pick(this, set, code, level);
}

bool KeyboardPage::EditKeyDesign(TKlavesaDesign &design, const KeyDesignDialogRequest &request)
{
    return m_designDialog->Edit(this, design, request);
}

std::optional<WinColor> KeyboardPage::ChooseColour(WinColor initial)
{
    return m_chooser->Choose(this, initial);
}
