/*
 * A settings window with four tab pages: general switches and the language, the list of
 * connections, the barcode reader's port, and the register entries, whose tab is hidden.
 * LoadFromNastaveni fills the controls and copies the connection and register lists into members.
 * The add, change and remove buttons edit those copies through Editors, and SaveToNastaveni writes
 * the controls and the copies back, so Cancel discards every change. OK accepts only after the
 * reader's port fields and the register folders pass their checks. m_configRight, set by
 * ApplyUserRights, decides which controls may be edited; the list refills and the reader check
 * apply it again each time they run.
 */
#include "linkforms/TNastaveniDialog.h"

#include "link/SettingsRules.h"
#include "link/TNastaveni.h"
#include "linkforms/TTestBCRDialog.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/LanguageFlags.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpener.h"
#include "widgets/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace SettingsRules;

namespace {

using platform::ToQ;
using platform::FromQ;

// Sets the object name and hands the widget back with its own type, so a control is made and named
// in one expression; these names are the keys that LanguageTexts uses.
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Items are appended in list order, so a combo index equals the list index; LoadFromNastaveni and
// SaveToNastaveni rely on this when they map values through ItemIndex and ItemValue.
void FillItems(QComboBox *combo, const std::vector<std::string> &items)
{
    for (const std::string &item : items)
        combo->addItem(QString::fromStdString(item));
}

// Index of the list item whose text is value, -1 when none is.
int IndexOrNone(const std::vector<std::string> &items, long long value) { return ItemIndex(items, value); }

} // namespace

TNastaveniDialog::TNastaveniDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NastaveniDialog"));
    // Pages become tabs in the order they are created below; the hidden-tab call needs MoneySheet,
    // so it must come after CreateMoneyPage.
    PageControl = Named(new QTabWidget(this), "PageControl");
    CreateGeneralPage();
    CreateConnectionPage();
    CreateReaderPage();
    CreateMoneyPage();
    // The register entries' page is reached only by the program itself: its tab is hidden.
    PageControl->setTabVisible(PageControl->indexOf(MoneySheet), false);

    // As the default button, OK is pressed by Enter, so the key also goes through OKButtonClick's
    // checks rather than a bare accept.
    OKButton = Named(new QPushButton(this), "OKButton");
    OKButton->setDefault(true);
    StornoButton = Named(new QPushButton(this), "StornoButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TNastaveniDialog::OKButtonClick);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);

    // Made before ApplyLanguage, because ApplyLanguage passes the language on to this test window.
    m_testBcr = std::make_unique<TTestBCRDialog>();
    ApplyLanguage();
    resize(520, 400);
}

TNastaveniDialog::~TNastaveniDialog() = default;

void TNastaveniDialog::CreateGeneralPage()
{
    ObecneSheet = Named(new QWidget, "ObecneSheet");
    JazykCombo = Named(new QComboBox(ObecneSheet), "JazykCombo");
    JazykCombo->setIconSize(QSize(24, 16));
    // The names are in item order, and index i also picks flag icon i, so names and flags must
    // stay in the same order.
    const char *const languages[] = {"english", "deutsch", "\xC4\x8D" "esky", "slovensky"};
    for (int i = 0; i < 4; ++i)
        JazykCombo->addItem(widgets::LanguageFlagIcon(i), QString::fromUtf8(languages[i]));
    JazykCombo->setMinimumWidth(160);
    auto *column = new QVBoxLayout(ObecneSheet);
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(JazykCombo);
    languageRow->addStretch(1);
    column->addLayout(languageRow);
    // Each pair holds the address of a member pointer, so the loop assigns the member itself; the
    // list order is the top-to-bottom order on the page.
    for (auto [box, name] : {std::pair{&IRCCheck, "IRCCheck"}, std::pair{&PotichuCheck, "PotichuCheck"},
                             std::pair{&ZpravyCheck, "ZpravyCheck"}, std::pair{&SystemNactiCheck, "SystemNactiCheck"},
                             std::pair{&SystemOdeslCheck, "SystemOdeslCheck"},
                             std::pair{&AktualPLUCheck, "AktualPLUCheck"}, std::pair{&OverFlowCheck, "OverFlowCheck"},
                             std::pair{&RegistryCheck, "RegistryCheck"}}) {
        *box = Named(new QCheckBox(ObecneSheet), name);
        column->addWidget(*box);
    }
    column->addStretch(1);
    // The tab title starts empty; ApplyLanguage fills it from the page's entry in LanguageTexts,
    // as it does for the other pages.
    PageControl->addTab(ObecneSheet, QString());
}

void TNastaveniDialog::CreateConnectionPage()
{
    PokladnaSheet = Named(new QWidget, "PokladnaSheet");
    Label1 = Named(new QLabel(PokladnaSheet), "Label1");
    PripojeniList = Named(new QListWidget(PokladnaSheet), "PripojeniList");
    PripPridatButton = Named(new QPushButton(PokladnaSheet), "PripPridatButton");
    PripZmenitButton = Named(new QPushButton(PokladnaSheet), "PripZmenitButton");
    PripSmazatButton = Named(new QPushButton(PokladnaSheet), "PripSmazatButton");
    auto *grid = new QGridLayout(PokladnaSheet);
    grid->addWidget(Label1, 0, 0);
    // The list spans rows 1 to 4 while the buttons fill rows 1 to 3; the stretch on row 4 takes
    // any extra height, so the buttons stay at the top.
    grid->addWidget(PripojeniList, 1, 0, 4, 1);
    grid->addWidget(PripPridatButton, 1, 1);
    grid->addWidget(PripZmenitButton, 2, 1);
    grid->addWidget(PripSmazatButton, 3, 1);
    grid->setRowStretch(4, 1);
    // The title above the list is the list's.
    Label1->setBuddy(PripojeniList);
    connect(PripPridatButton, &QPushButton::clicked, this, &TNastaveniDialog::PripPridatButtonClick);
    connect(PripZmenitButton, &QPushButton::clicked, this, &TNastaveniDialog::PripZmenitButtonClick);
    connect(PripSmazatButton, &QPushButton::clicked, this, &TNastaveniDialog::PripSmazatButtonClick);
    connect(PripojeniList, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click counts as Change only while that button is enabled, which
        // FillPripojeniList allows whenever the list is not empty.
        if (PripZmenitButton->isEnabled())
            PripZmenitButtonClick();
    });
    PageControl->addTab(PokladnaSheet, QString());
}

void TNastaveniDialog::CreateReaderPage()
{
    BCRSheet = Named(new QWidget, "BCRSheet");
    BCRCheck = Named(new QCheckBox(BCRSheet), "BCRCheck");
    BCRComEdit = Named(new QLineEdit(BCRSheet), "BCRComEdit");
    BCRComEdit->setFixedWidth(80);
    // The up-down beside the port text: only its arrows show.
    BCRComUpDown = Named(new QSpinBox(BCRSheet), "BCRComUpDown");
    // 1..255 is the range of COM numbers; BCRComUpDownClick turns the value into the port text.
    BCRComUpDown->setRange(1, 255);
    BCRComUpDown->setFixedWidth(18);
    // Without focus, Tab skips the arrows and goes to the port text beside them.
    BCRComUpDown->setFocusPolicy(Qt::NoFocus);
    BCRRychlCombo = Named(new QComboBox(BCRSheet), "BCRRychlCombo");
    FillItems(BCRRychlCombo, BaudItems());
    BCRDatBituCombo = Named(new QComboBox(BCRSheet), "BCRDatBituCombo");
    FillItems(BCRDatBituCombo, DatBitItems());
    // Left unfilled here: ApplyLanguage gives it five items from the language table, and
    // ParityIndex and ParityLetter map between those rows and the parity letter. The RTS combo
    // below gets its two items the same way.
    BCRParitaCombo = Named(new QComboBox(BCRSheet), "BCRParitaCombo");
    BCRStopBitCombo = Named(new QComboBox(BCRSheet), "BCRStopBitCombo");
    FillItems(BCRStopBitCombo, StopBitItems());
    BCRRTSCombo = Named(new QComboBox(BCRSheet), "BCRRTSCombo");
    BCRTimeOutEdit = Named(new QLineEdit(BCRSheet), "BCRTimeOutEdit");
    // Six digits are at most 999999, so toInt in SaveToNastaveni always reads the digits this
    // field can hold.
    BCRTimeOutEdit->setMaxLength(6);
    // Digits only (the key filter of the time-out field).
    BCRTimeOutEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), BCRTimeOutEdit));
    BCRTestButton = Named(new QPushButton(BCRSheet), "BCRTestButton");

    auto *comRow = new QHBoxLayout;
    comRow->setSpacing(0);
    comRow->addWidget(BCRComEdit);
    comRow->addWidget(BCRComUpDown);
    comRow->addStretch(1);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto label = [this](const char *name) { return Named(new QLabel(BCRSheet), name); };
    QLabel *portLabel = label("Label10");
    portLabel->setBuddy(BCRComEdit);
    form->addRow(portLabel, comRow);
    form->addRow(label("Label11"), BCRRychlCombo);
    form->addRow(label("Label12"), BCRDatBituCombo);
    form->addRow(label("Label13"), BCRParitaCombo);
    form->addRow(label("Label14"), BCRStopBitCombo);
    form->addRow(label("Label18"), BCRRTSCombo);
    QLabel *timeOutLabel = label("Label15");
    form->addRow(timeOutLabel, BCRTimeOutEdit);
    // The reader's time-out is kept but not shown.
    timeOutLabel->setVisible(false);
    // Although hidden, the field is still filled on load and read back on save.
    BCRTimeOutEdit->setVisible(false);
    for (QComboBox *combo : {BCRRychlCombo, BCRDatBituCombo, BCRParitaCombo, BCRStopBitCombo, BCRRTSCombo})
        combo->setMinimumWidth(120);
    auto *column = new QVBoxLayout(BCRSheet);
    column->addWidget(BCRCheck);
    column->addLayout(form);
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(BCRTestButton);
    testRow->addStretch(1);
    column->addLayout(testRow);
    column->addStretch(1);

    // clicked fires only on a user's click, not on setChecked, which is why LoadFromNastaveni and
    // ApplyUserRights call BCRCheckClick themselves.
    connect(BCRCheck, &QCheckBox::clicked, this, &TNastaveniDialog::BCRCheckClick);
    connect(BCRComEdit, &QLineEdit::textChanged, this, &TNastaveniDialog::BCRComEditChange);
    // The text and the arrows feed each other: a change of text sets the arrows' value, and an
    // arrow step rewrites the text.
    connect(BCRComUpDown, &QSpinBox::valueChanged, this, &TNastaveniDialog::BCRComUpDownClick);
    connect(BCRTestButton, &QPushButton::clicked, this, &TNastaveniDialog::BCRTestButtonClick);
    PageControl->addTab(BCRSheet, QString());
}

void TNastaveniDialog::CreateMoneyPage()
{
    MoneySheet = Named(new QWidget, "MoneySheet");
    MoneyPoklList = Named(new QListWidget(MoneySheet), "MoneyPoklList");
    MoneyPridatPoklButton = Named(new QPushButton(MoneySheet), "MoneyPridatPoklButton");
    MoneyZmenitPoklButton = Named(new QPushButton(MoneySheet), "MoneyZmenitPoklButton");
    MoneyOdebratPoklButton = Named(new QPushButton(MoneySheet), "MoneyOdebratPoklButton");
    MoneyKlicCheck = Named(new QCheckBox(MoneySheet), "MoneyKlicCheck");
    MoneyStolyCheck = Named(new QCheckBox(MoneySheet), "MoneyStolyCheck");
    MoneyZurnalCheck = Named(new QCheckBox(MoneySheet), "MoneyZurnalCheck");
    MoneyNulZurnalCheck = Named(new QCheckBox(MoneySheet), "MoneyNulZurnalCheck");
    MoneyNulFinCheck = Named(new QCheckBox(MoneySheet), "MoneyNulFinCheck");
    MoneyDetailCheck = Named(new QCheckBox(MoneySheet), "MoneyDetailCheck");
    MoneyDobZarModeCombo = Named(new QComboBox(MoneySheet), "MoneyDobZarModeCombo");
    // Its three items come from the language table; the language table has no caption for it, so
    // it goes by its page's title, the same in every language.
    MoneyDobZarModeCombo->setAccessibleName(QStringLiteral("Money S3"));
    MoneyLogButton = Named(new QPushButton(MoneySheet), "MoneyLogButton");

    auto *grid = new QGridLayout(MoneySheet);
    // The list spans rows 0 to 3 beside the three buttons; the check boxes start at row 4 and span
    // both columns, then the mode combo, and the log button sits in the right column at the
    // bottom.
    grid->addWidget(MoneyPoklList, 0, 0, 4, 1);
    grid->addWidget(MoneyPridatPoklButton, 0, 1);
    grid->addWidget(MoneyZmenitPoklButton, 1, 1);
    grid->addWidget(MoneyOdebratPoklButton, 2, 1);
    int row = 4;
    for (QCheckBox *box : {MoneyKlicCheck, MoneyStolyCheck, MoneyZurnalCheck, MoneyNulZurnalCheck, MoneyNulFinCheck,
                           MoneyDetailCheck})
        grid->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(MoneyDobZarModeCombo, row++, 0, 1, 2);
    grid->addWidget(MoneyLogButton, row, 1);
    connect(MoneyPridatPoklButton, &QPushButton::clicked, this, &TNastaveniDialog::MoneyPridatPoklButtonClick);
    connect(MoneyZmenitPoklButton, &QPushButton::clicked, this, &TNastaveniDialog::MoneyZmenitPoklButtonClick);
    connect(MoneyOdebratPoklButton, &QPushButton::clicked, this, &TNastaveniDialog::MoneyOdebratPoklButtonClick);
    connect(MoneyPoklList, &QListWidget::itemDoubleClicked, this, [this] {
        if (MoneyZmenitPoklButton->isEnabled())
            MoneyZmenitPoklButtonClick();
    });
    connect(MoneyLogButton, &QPushButton::clicked, this, &TNastaveniDialog::MoneyLogButtonClick);
    PageControl->addTab(MoneySheet, QString());
}

// --- Texts ----------------------------------------------------------------------------------

const widgets::WindowTexts &TNastaveniDialog::LanguageTexts()
{
    // ui: 134, 135, 188-193, 197, 198, 200, 202, 204, 207, 344-348, 421, 443, 453, 454, 456, 458,
    // ui: 464-466, 664, 675-678, 735, 1064, 1724-1729, 1806-1808
    static const widgets::WindowTexts texts{
        735,
        {{"ObecneSheet", 454},
         {"PokladnaSheet", 664},
         {"BCRSheet", 456},
         {"Label18", 464},
         {"Label10", 188},
         {"Label11", 189},
         {"Label12", 190},
         {"Label13", 191},
         {"Label14", 192},
         {"Label15", 193},
         {"IRCCheck", 443},
         {"PotichuCheck", 197},
         // The next four are two halves of one sentence; ApplyLanguage joins them.
         {"ZpravyCheck", 198},
         {"SystemNactiCheck", 200},
         {"SystemOdeslCheck", 202},
         {"AktualPLUCheck", 204},
         {"OverFlowCheck", 421},
         {"RegistryCheck", 453},
         {"BCRCheck", 458},
         {"BCRTestButton", 207},
         {"Label1", 675},
         {"PripPridatButton", 676},
         {"PripZmenitButton", 677},
         {"PripSmazatButton", 678},
         {"OKButton", 134},
         {"StornoButton", 135},
         {"MoneyPridatPoklButton", 676},
         {"MoneyZmenitPoklButton", 677},
         {"MoneyOdebratPoklButton", 678},
         {"MoneyKlicCheck", 1724},
         {"MoneyStolyCheck", 1725},
         {"MoneyZurnalCheck", 1726},
         {"MoneyNulZurnalCheck", 1727},
         {"MoneyNulFinCheck", 1728},
         {"MoneyDetailCheck", 1729}},
        {{"BCRParitaCombo", {344, 345, 346, 347, 348}},
         {"BCRRTSCombo", {465, 466}},
         {"MoneyDobZarModeCombo", {1806, 1807, 1808}}},
        {{"MoneySheet", "Money S3"}, {"MoneyLogButton", "Log..."}},
        -1,
        {},
        {},
        {},
        {{"JazykCombo", 1064}, {"MoneyPoklList", 1700}},
    };
    // The static table is built on the first call and shared by every later call and every window.
    return texts;
}

void TNastaveniDialog::ApplyLanguage()
{
    // The common table runs first; the loop below then overwrites four captions, so it must come
    // after it.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // Captions made of two UI strings joined by a blank.
    for (auto [box, first] : {std::pair{ZpravyCheck, 198}, std::pair{SystemNactiCheck, 200},
                              std::pair{SystemOdeslCheck, 202}, std::pair{AktualPLUCheck, 204}})
        box->setText(widgets::LookUpText(first) + QLatin1Char(' ') + widgets::LookUpText(first + 1));
    m_testBcr->ApplyLanguage();
}

// --- Filling and reading back ---------------------------------------------------------------

void TNastaveniDialog::ApplyUserRights(bool configRight)
{
    // Stored first, because BCRCheckClick and both list fills read m_configRight when they enable
    // their controls.
    m_configRight = configRight;
    // OK is among these, so without the right the window can only be left through Cancel.
    for (QWidget *control :
         std::initializer_list<QWidget *>{JazykCombo, IRCCheck, PotichuCheck, ZpravyCheck, SystemNactiCheck,
                                          SystemOdeslCheck, AktualPLUCheck, OverFlowCheck, RegistryCheck, BCRCheck,
                                          MoneyKlicCheck, MoneyStolyCheck, MoneyZurnalCheck, MoneyNulZurnalCheck,
                                          MoneyNulFinCheck, MoneyDetailCheck, MoneyDobZarModeCombo, OKButton})
        control->setEnabled(configRight);
    // The reader controls are enabled only when both the reader is checked and the right is held.
    BCRCheckClick();
    // Refilling keeps the current row and sets the buttons again under the new right.
    FillPripojeniList(PripojeniList->currentRow());
    const int selected = SelectedPokladna();
    // The register list is reselected by the entry's number; -1 falls back to the first entry.
    FillMoneyPokladnyList(selected >= 0 ? m_pokladny[static_cast<size_t>(selected)].Number : -1);
}

void TNastaveniDialog::LoadFromNastaveni(const TNastaveni &s)
{
    IRCCheck->setChecked(s.IRC);
    PotichuCheck->setChecked(s.NotConfirm);
    ZpravyCheck->setChecked(s.LoadReports);
    SystemNactiCheck->setChecked(s.LoadSystem);
    SystemOdeslCheck->setChecked(s.SendSystem);
    AktualPLUCheck->setChecked(s.AktualPLU);
    OverFlowCheck->setChecked(s.Overflow);
    RegistryCheck->setChecked(s.Registry);
    BCRCheck->setChecked(s.BCR);
    MoneyKlicCheck->setChecked(s.Key);
    MoneyStolyCheck->setChecked(s.Tracks);
    MoneyZurnalCheck->setChecked(s.Journale);
    MoneyNulZurnalCheck->setChecked(s.ResetJournale);
    MoneyNulFinCheck->setChecked(s.ResetFinReport);
    MoneyDetailCheck->setChecked(s.Detail);
    // setChecked above did not emit clicked, so the reader controls' enabled state is refreshed
    // here.
    BCRCheckClick();
    // Row 0 means RTS on and row 1 means off; SaveToNastaveni reads row 0 as true.
    BCRRTSCombo->setCurrentIndex(s.BCRRTS ? 0 : 1);
    // setText emits textChanged, so BCRComEditChange moves the arrows to the same port.
    BCRComEdit->setText(QString::fromStdString(ComPortText(s.Port[PortKindBarcode])));
    // A value that is not in the list gives -1, which leaves the combo with nothing selected.
    BCRRychlCombo->setCurrentIndex(IndexOrNone(BaudItems(), s.Baud[PortKindBarcode]));
    BCRDatBituCombo->setCurrentIndex(IndexOrNone(DatBitItems(), s.DatBit[PortKindBarcode]));
    BCRParitaCombo->setCurrentIndex(ParityIndex(s.Parity[PortKindBarcode]));
    BCRStopBitCombo->setCurrentIndex(IndexOrNone(StopBitItems(), s.StopBit[PortKindBarcode]));
    BCRTimeOutEdit->setText(QString::number(s.TimeOut[PortKindBarcode]));
    // A mode outside 0..count-1, for example 5 with three items, leaves nothing selected;
    // SaveToNastaveni then keeps the stored mode as it was.
    MoneyDobZarModeCombo->setCurrentIndex(s.DobZarMode >= 0 && s.DobZarMode < MoneyDobZarModeCombo->count()
                                              ? s.DobZarMode
                                              : -1);
    // The lists are copied, and the buttons edit only these copies until SaveToNastaveni writes
    // them back.
    m_pokladny = s.MoneyPokladny;
    m_lastEcr = s.LastECR;
    FillMoneyPokladnyList(m_pokladny.empty() ? -1 : m_pokladny.front().Number);
    m_connections = s.Connections;
    // -1 leaves the connection list without a selected row.
    FillPripojeniList(-1);
    // Hidden on every load, yet SaveToNastaveni still writes its checked state.
    RegistryCheck->setVisible(false);
}

void TNastaveniDialog::SaveToNastaveni(TNastaveni &s) const
{
    s.IRC = IRCCheck->isChecked();
    s.NotConfirm = PotichuCheck->isChecked();
    s.LoadReports = ZpravyCheck->isChecked();
    s.LoadSystem = SystemNactiCheck->isChecked();
    s.SendSystem = SystemOdeslCheck->isChecked();
    s.AktualPLU = AktualPLUCheck->isChecked();
    s.Overflow = OverFlowCheck->isChecked();
    s.Registry = RegistryCheck->isChecked();
    s.BCR = BCRCheck->isChecked();
    s.BCRRTS = BCRRTSCombo->currentIndex() == 0;
    const int port = GetBCRComPort();
    // An unreadable port (-1) or 0 is stored as 0; 1..255 fits the uint8_t.
    s.Port[PortKindBarcode] = static_cast<uint8_t>(port > 0 ? port : 0);
    s.Baud[PortKindBarcode] = ItemValue(BaudItems(), BCRRychlCombo->currentIndex());
    s.DatBit[PortKindBarcode] = static_cast<uint8_t>(ItemValue(DatBitItems(), BCRDatBituCombo->currentIndex()));
    s.Parity[PortKindBarcode] = ParityLetter(BCRParitaCombo->currentIndex());
    s.StopBit[PortKindBarcode] = static_cast<uint8_t>(ItemValue(StopBitItems(), BCRStopBitCombo->currentIndex()));
    // toInt gives 0 for empty text.
    s.TimeOut[PortKindBarcode] = BCRTimeOutEdit->text().toInt();
    s.Key = MoneyKlicCheck->isChecked();
    s.Tracks = MoneyStolyCheck->isChecked();
    s.Journale = MoneyZurnalCheck->isChecked();
    s.ResetJournale = MoneyNulZurnalCheck->isChecked();
    s.ResetFinReport = MoneyNulFinCheck->isChecked();
    s.Detail = MoneyDetailCheck->isChecked();
    // With no mode selected, the mode already in s stays as it was.
    if (MoneyDobZarModeCombo->currentIndex() >= 0)
        s.DobZarMode = MoneyDobZarModeCombo->currentIndex();
    s.MoneyPokladny = m_pokladny;
    s.LastECR = m_lastEcr;
    s.Connections = m_connections;
}

// --- Reader page ----------------------------------------------------------------------------

int TNastaveniDialog::GetBCRComPort() const { return ComPortFromText(FromQ(BCRComEdit->text())); }

void TNastaveniDialog::BCRCheckClick()
{
    const bool marked = BCRCheck->isChecked();
    BCRTestButton->setEnabled(marked);
    for (QWidget *control : std::initializer_list<QWidget *>{BCRComEdit, BCRComUpDown, BCRRychlCombo, BCRDatBituCombo,
                                                             BCRParitaCombo, BCRStopBitCombo, BCRTimeOutEdit,
                                                             BCRRTSCombo})
        control->setEnabled(marked && m_configRight);
}

void TNastaveniDialog::BCRComEditChange()
{
    // -1 means the text is not a port yet, for example while it is half typed; the arrows are then
    // left alone.
    const int port = GetBCRComPort();
    if (port < 0)
        return;
    // The blocker keeps valueChanged from reaching BCRComUpDownClick, which would rewrite the text
    // while it is being typed.
    const QSignalBlocker quiet(BCRComUpDown);
    BCRComUpDown->setValue(port);
}

void TNastaveniDialog::BCRComUpDownClick()
{
    BCRComEdit->setText(QString::fromStdString(ComPortText(BCRComUpDown->value())));
}

void TNastaveniDialog::Warn(const std::string &text) { widgets::ShowWarning(this, windowTitle(), ToQ(text)); }

// Only the reader's port fields are checked, whether or not BCRCheck is marked; on the first
// failure the window shows the reader page, warns and focuses the field that failed.
bool TNastaveniDialog::ValidateInput()
{
    BcrFields fields;
    fields.ComText = FromQ(BCRComEdit->text());
    fields.BaudIndex = BCRRychlCombo->currentIndex();
    fields.DatBitIndex = BCRDatBituCombo->currentIndex();
    fields.ParityIndex = BCRParitaCombo->currentIndex();
    fields.StopBitIndex = BCRStopBitCombo->currentIndex();
    const std::optional<SettingsRules::Finding> finding = SettingsRules::ValidateInput(fields);
    if (!finding)
        return true;
    PageControl->setCurrentWidget(BCRSheet);
    Warn(LoadLangString(finding->MessageId));
    QWidget *control = nullptr;
    switch (finding->Control) {
    case BcrControl::ComEdit: control = BCRComEdit; break;
    case BcrControl::BaudCombo: control = BCRRychlCombo; break;
    case BcrControl::DatBitCombo: control = BCRDatBituCombo; break;
    case BcrControl::ParityCombo: control = BCRParitaCombo; break;
    case BcrControl::StopBitCombo: control = BCRStopBitCombo; break;
    }
    control->setFocus();
    return false;
}

bool TNastaveniDialog::CheckMoneyFolders()
{
    // An empty message means every folder passed.
    const std::string message = SettingsRules::CheckMoneyFolders(m_pokladny);
    if (message.empty())
        return true;
    Warn(message);
    return false;
}

void TNastaveniDialog::OKButtonClick()
{
    // The && stops after the first failing check, so at most one warning shows and the folders are
    // checked only once the reader fields pass.
    if (ValidateInput() && CheckMoneyFolders())
        accept();
}

void TNastaveniDialog::BCRTestButtonClick()
{
    // The same check as OK, so a test never starts from port fields that fail it.
    if (!ValidateInput())
        return;
    // A default TNastaveni with the window's values written over it; only the fields
    // SaveToNastaveni sets come from this window.
    TNastaveni settings;
    SaveToNastaveni(settings);
    // The test window gets the address of this local only for the run, and it is cleared after the
    // run.
    m_testBcr->Settings = &settings;
    try {
        m_testBcr->RunTest();
    } catch (const std::exception &e) {
        Warn(e.what());
    }
    m_testBcr->Settings = nullptr;
}

// The log file opens in whatever program the shell uses for it.
void TNastaveniDialog::MoneyLogButtonClick() { widgets::OpenWithShell(QString::fromStdString(AppLogFileName())); }

// --- Connections ----------------------------------------------------------------------------

void TNastaveniDialog::FillPripojeniList(int index)
{
    PripojeniList->clear();
    for (const TPripojeni &connection : m_connections)
        PripojeniList->addItem(ToQ(connection.Name));
    // An index outside the rebuilt list, such as -1 after a delete, leaves no row selected.
    PripojeniList->setCurrentRow(index >= 0 && index < PripojeniList->count() ? index : -1);
    if (PripojeniList->currentRow() < 0)
        PripojeniList->clearSelection();
    PripPridatButton->setEnabled(m_configRight);
    // Change stays enabled without the right, so entries can still be viewed; Add and Delete need
    // the right.
    PripZmenitButton->setEnabled(!m_connections.empty());
    PripSmazatButton->setEnabled(!m_connections.empty() && m_configRight);
}

void TNastaveniDialog::PripPridatButtonClick()
{
    // With Editors unset nothing happens; the enabled check also stops direct calls that lack the
    // right.
    if (Editors == nullptr || !PripPridatButton->isEnabled())
        return;
    LinkFields fields = LinkFields::ForNewConnection();
    // Only when the editor is accepted is the connection appended, and it is then selected as the
    // last row.
    if (!Editors->EditConnection(fields, {true, m_configRight, ISettingsEditors::Focus::Name}))
        return;
    TPripojeni connection;
    fields.ToConnection(connection);
    m_connections.push_back(connection);
    FillPripojeniList(static_cast<int>(m_connections.size()) - 1);
}

void TNastaveniDialog::PripZmenitButtonClick()
{
    const int index = PripojeniList->currentRow();
    if (Editors == nullptr || !PripZmenitButton->isEnabled() || index < 0 ||
        index >= static_cast<int>(m_connections.size()))
        return;
    TPripojeni &connection = m_connections[static_cast<size_t>(index)];
    LinkFields fields = LinkFields::FromConnection(connection);
    // Without the right the editor is only for viewing, so it opens with focus on Storno.
    const auto focus = m_configRight ? ISettingsEditors::Focus::Name : ISettingsEditors::Focus::Storno;
    if (!Editors->EditConnection(fields, {false, m_configRight, focus}))
        return;
    fields.ToConnection(connection);
    FillPripojeniList(index);
}

void TNastaveniDialog::PripSmazatButtonClick()
{
    const int index = PripojeniList->currentRow();
    if (!PripSmazatButton->isEnabled() || index < 0 || index >= static_cast<int>(m_connections.size()))
        return;
    std::string question = LoadLangString(679);
    // Only the first %s in the language string is replaced, by the connection's name.
    if (const size_t at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, m_connections[static_cast<size_t>(index)].Name);
    if (!widgets::AskYesNo(this, windowTitle(), ToQ(question)))
        return;
    m_connections.erase(m_connections.begin() + index);
    // After a delete no connection is selected.
    FillPripojeniList(-1);
}

// --- Register entries -----------------------------------------------------------------------

int TNastaveniDialog::SelectedPokladna() const
{
    const int row = MoneyPoklList->currentRow();
    // The row is checked against m_pokladny, so a row outside the copy counts as none.
    return row >= 0 && row < static_cast<int>(m_pokladny.size()) ? row : -1;
}

// Selects by entry number, not by row: the first entry with that number, otherwise row 0. For
// example, with numbers 3 and 7, 7 selects row 1, 9 selects row 0, and an empty list selects -1.
void TNastaveniDialog::FillMoneyPokladnyList(int number)
{
    MoneyPoklList->clear();
    int select = -1;
    for (size_t i = 0; i < m_pokladny.size(); ++i) {
        MoneyPoklList->addItem(ToQ(m_pokladny[i].Name));
        if (m_pokladny[i].Number == number && select < 0)
            select = static_cast<int>(i);
    }
    if (select < 0 && !m_pokladny.empty())
        select = 0;
    MoneyPoklList->setCurrentRow(select);
    MoneyPridatPoklButton->setEnabled(m_configRight);
    MoneyZmenitPoklButton->setEnabled(!m_pokladny.empty());
    MoneyOdebratPoklButton->setEnabled(!m_pokladny.empty() && m_configRight);
}

void TNastaveniDialog::MoneyPridatPoklButtonClick()
{
    if (Editors == nullptr || !MoneyPridatPoklButton->isEnabled())
        return;
    // The new entry's starting values come from m_lastEcr.
    RegisterFields fields = RegisterFields::ForNewRegister(m_lastEcr);
    ISettingsEditors::Request request{true, m_configRight, ISettingsEditors::Focus::Name};
    // Shown again until it is cancelled or accepted with a number no entry has.
    while (Editors->EditRegister(fields, request)) {
        // Every rejection below concerns the number, so each later showing opens on the number
        // field, with the values already typed kept in fields.
        request.FocusOn = ISettingsEditors::Focus::Number;
        int number = 0;
        // Number returns false when no number can be read from the field.
        if (!fields.Number(&number)) {
            Warn("Mus\xEDte vyplnit \xE8\xEDslo pokladny.");
            continue;
        }
        // For example, with entries numbered 1 and 4, typing 4 warns and shows the editor again.
        const bool taken = std::any_of(m_pokladny.begin(), m_pokladny.end(),
                                       [number](const TMoneyPokladna &e) { return e.Number == number; });
        if (taken) {
            Warn("Toto \xE8\xEDslo m\xE1 ji\x9E n\xECkter\xE1 pokladna");
            continue;
        }
        TMoneyPokladna entry;
        fields.ToRegister(entry);
        m_pokladny.push_back(entry);
        // m_lastEcr keeps the highest number seen: last 5, add 3, and it stays 5.
        m_lastEcr = std::max(m_lastEcr, number);
        // The new entry is selected by its number.
        FillMoneyPokladnyList(number);
        return;
    }
}

void TNastaveniDialog::MoneyZmenitPoklButtonClick()
{
    const int index = SelectedPokladna();
    if (Editors == nullptr || !MoneyZmenitPoklButton->isEnabled() || index < 0)
        return;
    TMoneyPokladna &entry = m_pokladny[static_cast<size_t>(index)];
    RegisterFields fields = RegisterFields::FromRegister(entry);
    const auto focus = m_configRight ? ISettingsEditors::Focus::Name : ISettingsEditors::Focus::Storno;
    if (!Editors->EditRegister(fields, {false, m_configRight, focus}))
        return;
    // The number may have changed in the editor, so the list reselects by the entry's number after
    // the change.
    fields.ToRegister(entry);
    FillMoneyPokladnyList(entry.Number);
}

void TNastaveniDialog::MoneyOdebratPoklButtonClick()
{
    const int index = SelectedPokladna();
    if (!MoneyOdebratPoklButton->isEnabled() || index < 0)
        return;
    const std::string question =
        "Opravdu si p\xF8" "ejete odebrat pokladnu \"" + m_pokladny[static_cast<size_t>(index)].Name + "\"?";
    if (!widgets::AskYesNo(this, windowTitle(), ToQ(question)))
        return;
    m_pokladny.erase(m_pokladny.begin() + index);
    // -1 makes the list select its first remaining entry, if there is one.
    FillMoneyPokladnyList(-1);
}
