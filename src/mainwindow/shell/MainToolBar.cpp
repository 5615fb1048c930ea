/*
 * Builds the main window's tool panel and lays it out by hand. The constructor creates buttons,
 * bevels, the connection label and combo, the modem panel and two indicators. It records the row's
 * controls in m_toolRow in order, each with its kind; the indicators stay out of the row.
 * LayoutToolBar measures each entry, lets widgets::ToolbarLayout wrap them into rows left of any
 * shown indicator, places every widget by geometry, and makes the panel as high as its rows. It
 * runs again on a panel resize, when an indicator is shown or hidden, and after options or texts
 * change.
 */
#include "mainwindow/shell/MainToolBar.h"

#include "link/TNastaveni.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/ToolIcons.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// One row gives top(1) = 4 + 32 = 36, so the height is 36 - 2 + 40 - 4 - 30 = 40, the same as this
// constant. Two rows give 72.
constexpr int kToolPanelHeight = 40;
constexpr int kLogModToolPanelHeight = 105;
constexpr int kTop = 4;
constexpr int kHeight = 30;
constexpr int kRowGap = 2;

using platform::ToQ;

QFrame *NamedFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

} // namespace

MainToolBar::MainToolBar(QWidget &window, Buttons &buttons) : m_window(window), m_buttons(buttons)
{
    // Unlike every other widget here, the panel is created without a Qt parent.
    m_toolPanel = NamedFrame(nullptr, "MainToolPanel");
    m_toolPanel->setFrameShape(QFrame::StyledPanel);
    m_toolPanel->setFixedHeight(kToolPanelHeight);
    // Like a panel, the tool bar clips what does not fit instead of widening the window.
    m_toolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_toolPanel->installEventFilter(this);
    for (ButtonId id : {ButtonId::NovyButton, ButtonId::OtevritButton, ButtonId::UlozitButton})
        Add(id);
    AddSeparator();
    // Table import and export: enabled with their menu items (an open set, a shown file).
    for (ButtonId id : {ButtonId::ImportButton, ButtonId::ExportButton})
        Add(id)->setEnabled(false);
    AddSeparator();
    for (ButtonId id : {ButtonId::NacistRAMButton, ButtonId::NacistVseButton, ButtonId::OdeslatVseButton,
                        ButtonId::Zurnal5Button, ButtonId::MMCReaderButton, ButtonId::OdeslatBinDataButton})
        Add(id);
    AddSeparator();
    Add(ButtonId::NastaveniButton);
    Add(ButtonId::UsersButton);

    m_pripojeniLabel = new QLabel(m_toolPanel);
    m_pripojeniLabel->setObjectName(QStringLiteral("PripojeniLabel"));
    // A gap entry has no widget; it only adds space to the layout, and the placing loop skips it.
    m_toolRow.push_back({nullptr, widgets::ToolKind::GroupGap});
    m_toolRow.push_back({m_pripojeniLabel, widgets::ToolKind::Label});
    m_pripojeniCombo = new QComboBox(m_toolPanel);
    m_pripojeniCombo->setObjectName(QStringLiteral("PripojeniCombo"));
    // The layout reads this fixed 150 as the combo's width.
    m_pripojeniCombo->setFixedWidth(150);
    m_toolRow.push_back({m_pripojeniCombo, widgets::ToolKind::Combo});

    m_modemPanel = NamedFrame(m_toolPanel, "ModemPanel");
    auto *modemRow = new QHBoxLayout(m_modemPanel);
    modemRow->setContentsMargins(0, 0, 0, 0);
    modemRow->setSpacing(0);
    for (ButtonId id : {ButtonId::VolatButton, ButtonId::ZavesitButton, ButtonId::ModemStornoButton})
        modemRow->addWidget(AddButton(m_buttons, id, m_modemPanel));
    // The cancel button starts hidden; the row's layout leaves it out while it is hidden.
    m_buttons.at(ButtonId::ModemStornoButton)->setVisible(false);
    m_modemPopisPanel = NamedFrame(m_modemPanel, "ModemPopisPanel");
    auto *popisRow = new QHBoxLayout(m_modemPopisPanel);
    popisRow->setContentsMargins(6, 0, 0, 0);
    m_modemLabel = new QLabel(m_modemPopisPanel);
    m_modemLabel->setObjectName(QStringLiteral("ModemLabel"));
    popisRow->addWidget(m_modemLabel);
    m_modemPopisPanel->setVisible(false);
    modemRow->addWidget(m_modemPopisPanel);
    // The modem panel is measured by its sizeHint, and its box layout ignores hidden children, so
    // its width follows which modem controls are shown.
    m_toolRow.push_back({m_modemPanel, widgets::ToolKind::Panel});

    // The two indicators keep to the right edge of the tool bar, over whatever lies there.
    m_autoUzavPanel = AddIndicator("AutoUzavPanel", "color: #b00000; font-weight: bold;");
    m_fiskalPanel = AddIndicator("FiskalPanel", "font-weight: bold;");
    // Needed for their ShowToParent and HideToParent events, which trigger a relayout.
    m_autoUzavPanel->installEventFilter(this);
    m_fiskalPanel->installEventFilter(this);
}

// Static, so buttons outside the tool panel can be made and registered the same way. The caption
// comes from LanguageTexts under the object name set here.
QToolButton *MainToolBar::AddButton(Buttons &buttons, ButtonId id, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(ControlName(id)));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    buttons.Register(id, button);
    return button;
}

QToolButton *MainToolBar::Add(ButtonId id)
{
    // Only buttons added through this member join the laid-out row.
    QToolButton *button = AddButton(m_buttons, id, m_toolPanel);
    m_toolRow.push_back({button, widgets::ToolKind::Button});
    return button;
}

void MainToolBar::AddSeparator()
{
    // A sunken vertical line, counted as 2 pixels wide by LayoutToolBar.
    auto *bevel = new QFrame(m_toolPanel);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    m_toolRow.push_back({bevel, widgets::ToolKind::Bevel});
}

QFrame *MainToolBar::AddIndicator(const char *name, const char *style)
{
    QFrame *panel = NamedFrame(m_toolPanel, name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    // Its text comes from the table (the panel's name and "Label").
    auto *label = new QLabel(panel);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    label->setStyleSheet(QString::fromLatin1(style));
    row->addWidget(label);
    // Indicators start hidden, so the row first lays out across the whole width.
    panel->setVisible(false);
    return panel;
}

void MainToolBar::UseLogModHeight()
{
    // m_minimumHeight keeps LayoutToolBar from shrinking the panel below 105 pixels.
    m_minimumHeight = kLogModToolPanelHeight;
    m_toolPanel->setFixedHeight(kLogModToolPanelHeight);
}

void MainToolBar::ApplyOptions(const StartOptions &options)
{
    if (options.LogMod)
        UseLogModHeight();
    // Hidden buttons are laid out as Hidden, so the layout has to run after these settings.
    m_buttons.at(ButtonId::NacistRAMButton)->setVisible(options.ReadRamMode);
    m_buttons.at(ButtonId::Zurnal5Button)->setVisible(options.ImportJournal);
    m_buttons.at(ButtonId::OdeslatBinDataButton)->setVisible(options.SendBinData);
    LayoutToolBar();
    // The whole panel is hidden after layout in a journal-only run.
    if (options.JournalOnly)
        m_toolPanel->setVisible(false);
}

void MainToolBar::ShowAutoClosureIndicator(bool shown)
{
    m_autoUzavPanel->setVisible(shown);
    LayoutToolBar();
}

void MainToolBar::ShowConnections(const std::vector<TPripojeni> &connections, int selected)
{
    // The list is rebuilt from scratch. A selected index of -1 leaves no current item.
    m_pripojeniCombo->clear();
    for (const TPripojeni &connection : connections)
        m_pripojeniCombo->addItem(ToQ(connection.Name));
    m_pripojeniCombo->setCurrentIndex(selected);
}

void MainToolBar::LayoutToolBar()
{
    // Widths are measured with the main window's font; each captioned button is 30 pixels
    // wider than its caption, the modem panel's buttons too.
    const QFontMetrics metrics(m_window.font());
    // A picture beside the caption widens the button by the icon and a gap.
    const auto captionWidth = [](const QToolButton &button) { return widgets::CaptionedButtonWidth(button, 0); };
    // Every registered button, including the modem panel's, gets a fixed width from its caption.
    m_buttons.ForEach([&captionWidth](ButtonId, QToolButton *button) {
        button->setFixedWidth(widgets::ToolButtonWidth(captionWidth(*button)));
    });
    std::vector<int> widths;
    std::vector<widgets::ToolKind> kinds;
    for (const ToolRowItem &item : m_toolRow) {
        QWidget *widget = item.widget;
        // isHidden reflects an explicit hide and does not depend on the window being shown, so the
        // layout is correct even before the window appears.
        const bool hidden = widget != nullptr && widget->isHidden();
        kinds.push_back(hidden ? widgets::ToolKind::Hidden : item.kind);
        int width = 0;
        // The width uses the item's own kind, so a hidden item is still measured. A gap gets 0.
        switch (item.kind) {
        case widgets::ToolKind::Button:
            // Button entries are only made by Add, so the widget is a QToolButton.
            width = captionWidth(*static_cast<QToolButton *>(widget));
            break;
        case widgets::ToolKind::Bevel: width = 2; break;
        case widgets::ToolKind::Label: width = metrics.horizontalAdvance(m_pripojeniLabel->text()) + 2; break;
        case widgets::ToolKind::Combo: width = widget->width(); break;
        case widgets::ToolKind::Panel: width = widget->sizeHint().width(); break;
        default: break;
        }
        widths.push_back(width);
    }
    // The indicators keep their right edge 2 pixels inside the window (the tool bar spans it);
    // the two are never shown together: one needs an open fiscal set, the other none open.
    // The controls wrap before the shown one, so it covers none of them.
    // A bar not shown yet has no width of its own: it is laid out again when it gets one.
    int right = m_toolPanel->window()->isVisible() ? m_toolPanel->width() - 4 : 0;
    // For example, with a panel 800 wide and a shown indicator whose hint is 120, right becomes
    // min(796, 674) = 674. With right at 0, no indicator narrows it.
    for (QFrame *panel : {m_fiskalPanel, m_autoUzavPanel})
        if (!panel->isHidden() && right > 0)
            right = std::min(right, m_toolPanel->width() - panel->sizeHint().width() - 6);
    const std::vector<widgets::ToolPlace> places = widgets::ToolbarLayout(widths, kinds, 4, right);
    const auto top = [](int row) { return kTop + row * (kHeight + kRowGap); };
    for (size_t i = 0; i < m_toolRow.size(); ++i) {
        QWidget *widget = m_toolRow[i].widget;
        // Gaps have no widget and hidden entries keep their old geometry.
        if (widget == nullptr || kinds[i] == widgets::ToolKind::Hidden)
            continue;
        widget->setGeometry(places[i].left, top(places[i].row), places[i].width, kHeight);
    }
    // Both indicators are placed whether shown or not, 2 pixels from the right edge and on the
    // first row.
    for (QFrame *panel : {m_fiskalPanel, m_autoUzavPanel}) {
        const int width = panel->sizeHint().width();
        panel->setGeometry(m_toolPanel->width() - width - 2, kTop, width, kHeight);
    }
    // The bar is as high as its lines; the "/LOGMOD" run keeps its taller bar.
    const int rows = widgets::ToolbarRows(places);
    // See the constants: each extra row adds 32 pixels to the 40 of a single row.
    const int height = std::max(m_minimumHeight, top(rows) - kRowGap + kToolPanelHeight - kTop - kHeight);
    // The height is set only when it changed, which avoids a needless relayout through the resize
    // filter.
    if (m_toolPanel->height() != height || m_toolPanel->minimumHeight() != height)
        m_toolPanel->setFixedHeight(height);
}

void MainToolBar::ApplyTexts()
{
    // The connection label is the language string followed by a colon.
    m_pripojeniLabel->setText(ToQ(LoadLangString(664) + ":"));
    m_buttons.at(ButtonId::UsersButton)->setToolTip(ToQ(LoadLangString(m_usersButtonHintId)));
}

// The id is kept so that ApplyTexts can reload the hint in a newly chosen language.
void MainToolBar::SetUsersHint(int hintId)
{
    m_usersButtonHintId = hintId;
    m_buttons.at(ButtonId::UsersButton)->setToolTip(ToQ(LoadLangString(m_usersButtonHintId)));
}

bool MainToolBar::eventFilter(QObject *watched, QEvent *event)
{
    // A panel resize changes the available width, so the rows may wrap differently.
    if (watched == m_toolPanel && event->type() == QEvent::Resize)
        LayoutToolBar();
    // A shown indicator takes the right edge; the controls make room for it.
    const bool indicator = watched == m_fiskalPanel || watched == m_autoUzavPanel;
    if (indicator && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        LayoutToolBar();
    return QObject::eventFilter(watched, event);
}

// A static table keyed by object name. Indicator labels are found under the panel's name followed
// by "Label", as AddIndicator names them.
const widgets::WindowTexts &MainToolBar::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                // Caption and hint.
                {"NovyButton", 36, 35},
                {"OtevritButton", 44, 43},
                {"UlozitButton", 61, 59},
                {"ImportButton", 18, 17},
                {"ExportButton", 6, 5},
                {"NacistRAMButton", 633, 633},
                {"NacistVseButton", 30, 30},
                {"OdeslatVseButton", 38, 38},
                {"Zurnal5Button", 18, 17},
                {"MMCReaderButton", 1967, 1968},
                {"OdeslatBinDataButton", 9, 10},
                {"NastaveniButton", 187, 828},
                {"UsersButton", 736, 736},
                {"VolatButton", 470, 470},
                {"ZavesitButton", 471, 471},
                {"ModemStornoButton", 135, 135},
                {"PripojeniCombo", 0, 664},
                {"TiskButton", 129, 56},
                {"ImportCSVButton", 879, 871},
                {"ExportCSVButton", 880, 876},
                {"AutoUzavPanelLabel", 1801},
                {"FiskalPanelLabel", 1800},
            },
    };
    return texts;
}
