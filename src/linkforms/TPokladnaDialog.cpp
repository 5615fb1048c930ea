#include "linkforms/TPokladnaDialog.h"

#include "link/SerialDeviceChoice.h"
#include "link/SettingsRules.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "linkforms/THledatModemDialog.h"
#include "linkforms/THledatPoklDialog.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "linkforms/TTestDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace LinkDialogRules;

namespace {

// The prompts of the folder choices of the accounting exchange.
constexpr int kExportFolderPromptStringId = 1722;
constexpr int kImportFolderPromptStringId = 1723;

using platform::ToQ;
using platform::FromQ;

QLabel *Caption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// An edit that takes digits only (and backspace).
QLineEdit *DigitsEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QComboBox *Combo(QWidget *parent, const char *name, const std::vector<std::string> &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const std::string &item : items)
        combo->addItem(ToQ(item));
    return combo;
}

// Restores the cursor however the modem set-up ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// --- The link part ----------------------------------------------------------------------------

TLinkDialog::TLinkDialog(Window window, QWidget *parent) : QDialog(parent), m_window(window)
{
    auto *top = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    top->addLayout(head);
    NazevEdit = new QLineEdit(this);
    NazevEdit->setObjectName(QStringLiteral("NazevEdit"));
    NazevEdit->setMaxLength(18);
    IRCEdit = DigitsEdit(this, "IRCEdit", 3);
    IRCUpDown = new QSpinBox(this);
    IRCUpDown->setObjectName(QStringLiteral("IRCUpDown"));
    IRCUpDown->setRange(0, 255);
    IRCUpDown->setFixedWidth(20);
    head->addWidget(Caption(this, "NazevLabel"), 0, 0);
    head->addWidget(NazevEdit, 0, 1, 1, 2);
    head->addWidget(Caption(this, "IRCLabel"), 1, 0);
    head->addWidget(IRCEdit, 1, 1);
    head->addWidget(IRCUpDown, 1, 2);
    m_ownFields = new QWidget(this);
    top->addWidget(m_ownFields);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *group = new QVBoxLayout(GroupBox1);
    TypKomCombo = new QComboBox(GroupBox1);
    TypKomCombo->setObjectName(QStringLiteral("TypKomCombo"));
    for (const char *item : {"P\xF8\x65s s\xE9riov\xFD port - lok\xE1ln\xEC p\xF8ipojen\xE1 pokladna",
                             "P\xF8\x65s modem - vzd\xE1len\xE1 pokladna", "P\xF8\x65s TCPIP - vzd\xE1len\xE1 pokladna"})
        TypKomCombo->addItem(ToQ(item));
    group->addWidget(TypKomCombo);

    ModemPanel = new QWidget(GroupBox1);
    ModemPanel->setObjectName(QStringLiteral("ModemPanel"));
    auto *modem = new QGridLayout(ModemPanel);
    ModemCisloEdit = new QLineEdit(ModemPanel);
    ModemCisloEdit->setObjectName(QStringLiteral("ModemCisloEdit"));
    TonRadio = new QRadioButton(ModemPanel);
    TonRadio->setObjectName(QStringLiteral("TonRadio"));
    PulzRadio = new QRadioButton(ModemPanel);
    PulzRadio->setObjectName(QStringLiteral("PulzRadio"));
    modem->addWidget(Caption(ModemPanel, "ModemCisloLabel"), 0, 0);
    modem->addWidget(ModemCisloEdit, 0, 1, 1, 2);
    modem->addWidget(TonRadio, 1, 1);
    modem->addWidget(PulzRadio, 1, 2);
    group->addWidget(ModemPanel);

    COMPanel = new QWidget(GroupBox1);
    COMPanel->setObjectName(QStringLiteral("COMPanel"));
    auto *com = new QGridLayout(COMPanel);
    COMEdit = new QLineEdit(COMPanel);
    COMEdit->setObjectName(QStringLiteral("COMEdit"));
    COMEdit->setMaxLength(6);
    COMEdit->installEventFilter(this);
    COMUpDown = new QSpinBox(COMPanel);
    COMUpDown->setObjectName(QStringLiteral("COMUpDown"));
    COMUpDown->setRange(1, 255);
    COMUpDown->setFixedWidth(20);
    RychlostCombo = Combo(COMPanel, "RychlostCombo", SettingsRules::BaudItems());
    DatBituCombo = Combo(COMPanel, "DatBituCombo", SettingsRules::DatBitItems());
    ParitaCombo = Combo(COMPanel, "ParitaCombo", {"E", "O", "N", "M", "S"});
    StopBitCombo = Combo(COMPanel, "StopBitCombo", SettingsRules::StopBitItems());
    TimeOutEdit = DigitsEdit(COMPanel, "TimeOutEdit", 6);
    int row = 0;
    for (auto [label, field] : {std::pair{"COMLabel", static_cast<QWidget *>(COMEdit)},
                                std::pair{"RychlostLabel", static_cast<QWidget *>(RychlostCombo)},
                                std::pair{"DatBituLabel", static_cast<QWidget *>(DatBituCombo)},
                                std::pair{"ParitaLabel", static_cast<QWidget *>(ParitaCombo)},
                                std::pair{"StopBitLabel", static_cast<QWidget *>(StopBitCombo)},
                                std::pair{"TimeOutLabel", static_cast<QWidget *>(TimeOutEdit)}}) {
        com->addWidget(Caption(COMPanel, label), row, 0);
        com->addWidget(field, row, 1);
        ++row;
    }
    com->addWidget(COMUpDown, 0, 2);
    // Which device the number means on this computer, and a chooser of the devices there.
    COMDeviceButton = widgets::Named<QPushButton>(COMPanel, "COMDeviceButton");
    com->addWidget(COMDeviceButton, 0, 3);
    COMDeviceLabel = Caption(COMPanel, "COMDeviceLabel");
    COMDeviceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    COMDeviceLabel->setWordWrap(true);
    // Room for a stable name that takes a second line, so that the window keeps its height.
    COMDeviceLabel->setMinimumHeight(2 * COMDeviceLabel->fontMetrics().lineSpacing());
    COMDeviceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    com->addWidget(COMDeviceLabel, row, 0, 1, 4);
    group->addWidget(COMPanel);

    TCPIPPanel = new QWidget(GroupBox1);
    TCPIPPanel->setObjectName(QStringLiteral("TCPIPPanel"));
    auto *tcp = new QGridLayout(TCPIPPanel);
    IPAdresaEdit = new QLineEdit(TCPIPPanel);
    IPAdresaEdit->setObjectName(QStringLiteral("IPAdresaEdit"));
    // Four groups of up to three digits; an input mask would show its blanks around a short
    // address ("127.0__.0__.1__"), so the edit holds only what was typed and OK checks it.
    IPAdresaEdit->setMaxLength(15);
    IPAdresaEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}")), IPAdresaEdit));
    IPPortEdit = DigitsEdit(TCPIPPanel, "IPPortEdit", 5);
    IPTimeOutEdit = DigitsEdit(TCPIPPanel, "IPTimeOutEdit", 6);
    IPOnlineProdlevaEdit = DigitsEdit(TCPIPPanel, "IPOnlineProdlevaEdit", 6);
    row = 0;
    for (auto [label, field] : {std::pair{"IPAdresaLabel", IPAdresaEdit}, std::pair{"IPPortLabel", IPPortEdit},
                                std::pair{"IPTimeOutLabel", IPTimeOutEdit},
                                std::pair{"IPOnlineProdlevaLabel", IPOnlineProdlevaEdit}}) {
        tcp->addWidget(Caption(TCPIPPanel, label), row, 0);
        tcp->addWidget(field, row, 1);
        ++row;
    }
    group->addWidget(TCPIPPanel);
    top->addWidget(GroupBox1);

    m_toolRow = new QWidget(this);
    auto *tools = new QHBoxLayout(m_toolRow);
    tools->setContentsMargins(0, 0, 0, 0);
    NastavModemButton = widgets::Named<QPushButton>(m_toolRow, "NastavModemButton");
    NastavModemPCButton = widgets::Named<QPushButton>(m_toolRow, "NastavModemPCButton");
    VyhledatButton = widgets::Named<QPushButton>(m_toolRow, "VyhledatButton");
    TestButton = widgets::Named<QPushButton>(m_toolRow, "TestButton");
    HledatModemButton = widgets::Named<QPushButton>(m_toolRow, "HledatModemButton");
    for (QPushButton *b : {VyhledatButton, HledatModemButton, TestButton, NastavModemButton, NastavModemPCButton})
        tools->addWidget(b);
    tools->addStretch();
    top->addWidget(m_toolRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = widgets::Named<QPushButton>(this, "OKButton");
    OKButton->setDefault(true);
    StornoButton = widgets::Named<QPushButton>(this, "StornoButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    top->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TypKomCombo, &QComboBox::currentIndexChanged, this, [this] { TypKomComboClick(); });
    connect(COMUpDown, &QSpinBox::valueChanged, this, [this] { COMUpDownClick(); });
    connect(COMEdit, &QLineEdit::textChanged, this, [this] { COMEditChange(); });
    connect(IRCUpDown, &QSpinBox::valueChanged, this, [this](int v) {
        if (IRCEdit->text() != QString::number(v))
            IRCEdit->setText(QString::number(v));
    });
    connect(IRCEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (ok && v >= 0 && v <= 255)
            IRCUpDown->setValue(v);
    });
    connect(NastavModemButton, &QPushButton::clicked, this, [this] { NastavModemButtonClick(); });
    connect(NastavModemPCButton, &QPushButton::clicked, this, [this] { NastavModemPCButtonClick(); });
    connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(); });
    connect(VyhledatButton, &QPushButton::clicked, this, [this] { VyhledatButtonClick(); });
    connect(HledatModemButton, &QPushButton::clicked, this, [this] { HledatModemButtonClick(); });
    connect(COMDeviceButton, &QPushButton::clicked, this, [this] { COMDeviceButtonClick(); });
    TypKomComboClick();
}

TLinkDialog::~TLinkDialog() = default;

void TLinkDialog::Warn(const std::string &text) { widgets::ShowWarning(this, windowTitle(), ToQ(text)); }

int TLinkDialog::Run() { return RunModal ? RunModal(*this) : exec(); }

void TLinkDialog::SetLinkFields(const LinkFields &f)
{
    NazevEdit->setText(ToQ(f.Name));
    IRCEdit->setText(QString::number(f.IRC));
    TypKomCombo->setCurrentIndex(f.Link);
    COMEdit->setText(ToQ(f.PortText));
    RychlostCombo->setCurrentIndex(f.BaudIndex);
    DatBituCombo->setCurrentIndex(f.DatBitIndex);
    ParitaCombo->setCurrentIndex(f.ParityIndex);
    StopBitCombo->setCurrentIndex(f.StopBitIndex);
    TimeOutEdit->setText(ToQ(f.TimeOutText));
    ModemCisloEdit->setText(ToQ(f.ModemNumber));
    TonRadio->setChecked(f.Tone);
    PulzRadio->setChecked(f.Pulse);
    IPAdresaEdit->setText(ToQ(f.IPAddress));
    IPPortEdit->setText(ToQ(f.IPPortText));
    IPTimeOutEdit->setText(ToQ(f.IPTimeOutText));
    IPOnlineProdlevaEdit->setText(ToQ(f.OnlineDelayText));
    TypKomComboClick();
}

LinkFields TLinkDialog::GetLinkFields() const
{
    LinkFields f;
    f.Name = FromQ(NazevEdit->text());
    f.IRC = IRCUpDown->value();
    f.Link = TypKomCombo->currentIndex();
    f.PortText = FromQ(COMEdit->text());
    f.BaudIndex = RychlostCombo->currentIndex();
    f.DatBitIndex = DatBituCombo->currentIndex();
    f.ParityIndex = ParitaCombo->currentIndex();
    f.StopBitIndex = StopBitCombo->currentIndex();
    f.TimeOutText = FromQ(TimeOutEdit->text());
    f.ModemNumber = FromQ(ModemCisloEdit->text());
    f.Tone = TonRadio->isChecked();
    f.Pulse = PulzRadio->isChecked();
    f.IPAddress = FromQ(IPAdresaEdit->text());
    f.IPPortText = FromQ(IPPortEdit->text());
    f.IPTimeOutText = FromQ(IPTimeOutEdit->text());
    f.OnlineDelayText = FromQ(IPOnlineProdlevaEdit->text());
    return f;
}

int TLinkDialog::GetComPort() const { return LinkDialogRules::GetComPort(FromQ(COMEdit->text())); }

void TLinkDialog::ApplyUserRights(bool configRight)
{
    m_configRight = configRight;
    for (QWidget *w : std::initializer_list<QWidget *>{NazevEdit, IRCEdit, IRCUpDown, HledatModemButton,
                                                       VyhledatButton, NastavModemButton, NastavModemPCButton,
                                                       GroupBox1, OKButton})
        w->setEnabled(configRight);
}

void TLinkDialog::TypKomComboClick()
{
    const int link = TypKomCombo->currentIndex();
    const bool modem = link == LinkFields::Modem;
    const bool tcp = link == LinkFields::Tcpip;
    // The port panel sits below the modem panel for a modem and takes its place otherwise,
    // which the layout does by itself when the modem panel is hidden.
    TCPIPPanel->setVisible(tcp);
    ModemPanel->setVisible(modem);
    COMPanel->setVisible(!tcp);
    NastavModemButton->setVisible(modem);
    NastavModemPCButton->setVisible(modem);
    HledatModemButton->setVisible(modem);
    VyhledatButton->setVisible(link == LinkFields::Serial);
    // The window takes the height of the panels now shown, so no empty space stays behind; also
    // while it is hidden, since the window is used again for the next entry, which may have
    // another link type than the last one shown.
    if (layout()) {
        for (QWidget *panel : {static_cast<QWidget *>(GroupBox1), COMPanel, ModemPanel, TCPIPPanel})
            if (panel->layout())
                panel->layout()->activate();
        layout()->activate();
        resize(width(), minimumSizeHint().height());
    }
}

void TLinkDialog::COMUpDownClick()
{
    const QString text = ToQ(SettingsRules::ComPortText(COMUpDown->value()));
    if (COMEdit->text() != text)
        COMEdit->setText(text);
}

void TLinkDialog::COMEditChange()
{
    UpdateDeviceLine();
    const int port = GetComPort();
    if (port > 0 && COMUpDown->value() != port) {
        const QSignalBlocker block(COMUpDown);
        COMUpDown->setValue(port);
    }
}

bool TLinkDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == COMEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            COMEdit->setText(ToQ(ComEditArrow(FromQ(COMEdit->text()), key == Qt::Key_Up)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget *TLinkDialog::FieldControl(Field field) const
{
    switch (field) {
    case Field::Nazev: return NazevEdit;
    case Field::IRC: return IRCEdit;
    case Field::Port: return COMEdit;
    case Field::TimeOut: return TimeOutEdit;
    case Field::IPTimeOut: return IPTimeOutEdit;
    case Field::ModemCislo: return ModemCisloEdit;
    case Field::IPAdresa: return IPAdresaEdit;
    case Field::IPPort: return IPPortEdit;
    default: return nullptr;
    }
}

void TLinkDialog::OKButtonClick()
{
    if (ShowFinding(Validate()))
        return;
    accept();
}

bool TLinkDialog::ShowFinding(const std::optional<LinkDialogRules::Finding> &finding)
{
    if (!finding)
        return false;
    Warn(finding->Message);
    if (QWidget *control = FieldControl(finding->Control))
        control->setFocus();
    return true;
}

TTestDialog &TLinkDialog::TestDialog()
{
    if (!m_testDialog)
        m_testDialog = new TTestDialog(this);
    return *m_testDialog;
}

THledatPoklDialog &TLinkDialog::SearchDialog()
{
    if (!m_searchDialog)
        m_searchDialog = new THledatPoklDialog(this);
    return *m_searchDialog;
}

TSerialDeviceDialog &TLinkDialog::DeviceDialog()
{
    if (!m_deviceDialog)
        m_deviceDialog = new TSerialDeviceDialog(this);
    return *m_deviceDialog;
}

void TLinkDialog::UpdateDeviceLine()
{
    const int port = GetComPort();
    const std::string line = port > 0 ? SerialDeviceChoice::DeviceLine(port) : std::string();
    COMDeviceLabel->setText(TSerialDeviceDialog::BreakableLine(line));
}

void TLinkDialog::COMDeviceButtonClick()
{
    const int port = GetComPort();
    if (port < 1)
        return;
    TSerialDeviceDialog &chooser = DeviceDialog();
    // Made once and kept; the language may have changed since.
    chooser.ApplyLanguage();
    chooser.Prepare(SerialDeviceChoice(port, platform::SerialDevices::Present()));
    chooser.Run();
    UpdateDeviceLine();
}

THledatModemDialog &TLinkDialog::ModemSearchDialog()
{
    if (!m_modemSearchDialog)
        m_modemSearchDialog = new THledatModemDialog(this);
    return *m_modemSearchDialog;
}

void TLinkDialog::TestButtonClick()
{
    const LinkFields fields = GetLinkFields();
    if (ShowFinding(CheckLink(fields, FromQ(IRCEdit->text()), m_window)))
        return;
    const TNastaveni settings = LinkSettings(fields);
    if (fields.Link == LinkFields::Modem)
        TestOverModem(settings);
    else
        RunTest(settings, nullptr);
}

void TLinkDialog::RunTest(const TNastaveni &settings, ModemSession *modem)
{
    TTestDialog &test = TestDialog();
    test.Prepare(&settings, modem, IRCUpDown->value());
    test.Run();
    test.Release();
}

void TLinkDialog::TestOverModem(const TNastaveni &settings)
{
    if (ModemStateNow() != ModemConnected) {
        widgets::MessageRequest ask;
        ask.icon = QMessageBox::Question;
        ask.title = windowTitle();
        ask.text = ToQ(LoadLangString(502));
        ask.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        ask.defaultButton = QMessageBox::Ok;
        if (widgets::ShowMessage(this, ask) != QMessageBox::Ok)
            return;
        if (DialModem)
            DialModem(settings);
        widgets::ShowInformation(this, windowTitle(), ToQ(TModemLink::StateView(ModemStateNow()).Text));
        if (ModemStateNow() != ModemConnected)
            return;
        RunTest(settings, Modem);
        if (widgets::AskYesNo(this, windowTitle(), ToQ(LoadLangString(503)), QMessageBox::Yes) && HangUpModem)
            HangUpModem();
        return;
    }
    if (!Modem->Settings || !Modem->Settings->SameModemSettings(settings)) {
        if (!widgets::AskYesNo(this, windowTitle(), ToQ(LoadLangString(499) + "\r\n\r\n" + LoadLangString(500)))) {
            widgets::ShowInformation(this, windowTitle(), ToQ(LoadLangString(501)));
            return;
        }
    }
    RunTest(settings, Modem);
}

int TLinkDialog::ModemStateNow() const
{
    return Modem != nullptr ? Modem->State : ModemTerminated;
}

void TLinkDialog::ShowPortFields(const LinkFields &f)
{
    COMEdit->setText(ToQ(f.PortText));
    RychlostCombo->setCurrentIndex(f.BaudIndex);
    DatBituCombo->setCurrentIndex(f.DatBitIndex);
    ParitaCombo->setCurrentIndex(f.ParityIndex);
    StopBitCombo->setCurrentIndex(f.StopBitIndex);
}

void TLinkDialog::VyhledatButtonClick()
{
    const LinkFields fields = GetLinkFields();
    if (ShowFinding(CheckSearch(fields, FromQ(IRCEdit->text()), m_window)))
        return;
    THledatPoklDialog &search = SearchDialog();
    search.Prepare(SearchSettings(fields), IRCUpDown->value());
    if (search.Run() != QDialog::Accepted)
        return;
    if (const TNastaveni *found = search.SelectedSettings()) {
        LinkFields result = fields;
        TakeSearchResult(result, *found);
        ShowPortFields(result);
    }
}

void TLinkDialog::HledatModemButtonClick()
{
    TNastaveni settings;
    settings.Port[PortKindModem] = 1;
    settings.Baud[PortKindModem] = 19200;
    settings.DatBit[PortKindModem] = 8;
    settings.Parity[PortKindModem] = 'N';
    settings.StopBit[PortKindModem] = 1;
    settings.TimeOut[PortKindModem] = 1000;
    THledatModemDialog &search = ModemSearchDialog();
    search.Prepare(settings);
    if (search.Run() != QDialog::Accepted)
        return;
    const int port = search.SelectedComPort();
    if (port < 1)
        return;
    LinkFields result = GetLinkFields();
    TakeModemResult(result, port);
    ShowPortFields(result);
}

void TLinkDialog::NastavModemButtonClick() { SetupModem(true); }
void TLinkDialog::NastavModemPCButtonClick() { SetupModem(false); }

void TLinkDialog::SetupModem(bool registerSide)
{
    const std::string portText = FromQ(COMEdit->text());
    TNastaveni settings;
    settings.Port[PortKindModem] = static_cast<uint8_t>(std::max(GetComPort(), 0));
    settings.Baud[PortKindModem] = 38400;
    settings.DatBit[PortKindModem] = 8;
    settings.Parity[PortKindModem] = 'N';
    settings.StopBit[PortKindModem] = 1;
    settings.TimeOut[PortKindModem] = 3000;
    TPort port;
    port.SetAnswerGap(ModemAnswerGapMs);
    std::string answer;
    int found = 2;
    {
        BusyCursor busy;
        try {
            port.Open(settings, PortKindModem);
            found = port.SendCommand("ATI3\r", 1000, {}, {}, false, answer);
        } catch (const std::exception &) {
            found = 2;
        }
    }
    if (found != 0 || answer.empty()) {
        std::string text = LoadLangString(489);
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, portText);
        Warn(text);
        return;
    }
    std::string question = LoadLangString(486);
    for (const std::string &value : {portText, answer}) {
        const size_t at = question.find("%s");
        if (at != std::string::npos)
            question.replace(at, 2, value);
    }
    question += "\r\n\r\n" + LoadLangString(registerSide ? 487 : 645);
    if (!widgets::AskYesNo(this, windowTitle(), ToQ(question), QMessageBox::Yes))
        return;
    std::string protocol;
    int result = 0;
    {
        BusyCursor busy;
        result = RunModemSetup(registerSide, [&](const std::string &command, std::string &reply) {
            const int r = port.SendCommand(command, 3000, {}, {}, false, reply);
            return r == 0 && reply.empty() ? 2 : r;
        }, protocol);
    }
    if (result != 0) {
        Warn(LoadLangString(490) + " Error " + std::to_string(result));
        return;
    }
    Warn(LoadLangString(488) + "\r\n\r\n" + LoadLangString(491) + "\r\n" + protocol);
}

// --- The register window ----------------------------------------------------------------------

TPokladnaDialog::TPokladnaDialog(QWidget *parent) : TLinkDialog(Window::Register, parent)
{
    setObjectName(QStringLiteral("PokladnaDialog"));
    auto *own = new QGridLayout(m_ownFields);
    own->setContentsMargins(0, 0, 0, 0);
    CisloEdit = DigitsEdit(m_ownFields, "CisloEdit", 18);
    TypCombo = Combo(m_ownFields, "TypCombo", RegisterFields::ModelNames());
    TypKodCombo = Combo(m_ownFields, "TypKodCombo", RegisterFields::ModelCodes());
    TypKodCombo->hide();
    FiskalCheck = new QCheckBox(m_ownFields);
    FiskalCheck->setObjectName(QStringLiteral("FiskalCheck"));
    own->addWidget(Caption(m_ownFields, "CisloLabel"), 0, 0);
    own->addWidget(CisloEdit, 0, 1);
    own->addWidget(Caption(m_ownFields, "TypLabel"), 1, 0);
    own->addWidget(TypCombo, 1, 1);
    own->addWidget(FiskalCheck, 1, 2);

    auto *closure = new QGroupBox(m_ownFields);
    closure->setObjectName(QStringLiteral("UzaverkaGroup"));
    auto *days = new QHBoxLayout(closure);
    for (size_t d = 0; d < 7; ++d) {
        DenCheck[d] = new QCheckBox(closure);
        DenCheck[d]->setObjectName(QStringLiteral("Den%1Check").arg(d + 1));
        days->addWidget(DenCheck[d]);
    }
    CasEdit = new QLineEdit(closure);
    CasEdit->setObjectName(QStringLiteral("CasEdit"));
    CasEdit->setMaxLength(5);
    CasEdit->setFixedWidth(60);
    days->addWidget(Caption(closure, "CasLabel"));
    days->addWidget(CasEdit);
    own->addWidget(closure, 2, 0, 1, 3);

    auto *options = new QGroupBox(m_ownFields);
    options->setObjectName(QStringLiteral("VolbyGroup"));
    auto *opt = new QGridLayout(options);
    int i = 0;
    for (QCheckBox **box : {&DlouheNazvyCheck, &VelkePismoCheck, &ZakazPrepisCheck, &PeriodickeCheck,
                            &SkladPrepisPLUCheck, &SkladAktualPLUCheck}) {
        *box = new QCheckBox(options);
        opt->addWidget(*box, i / 2, i % 2);
        ++i;
    }
    DlouheNazvyCheck->setObjectName(QStringLiteral("DlouheNazvyCheck"));
    VelkePismoCheck->setObjectName(QStringLiteral("VelkePismoCheck"));
    ZakazPrepisCheck->setObjectName(QStringLiteral("ZakazPrepisCheck"));
    PeriodickeCheck->setObjectName(QStringLiteral("PeriodickeCheck"));
    SkladPrepisPLUCheck->setObjectName(QStringLiteral("SkladPrepisPLUCheck"));
    SkladAktualPLUCheck->setObjectName(QStringLiteral("SkladAktualPLUCheck"));
    own->addWidget(options, 3, 0, 1, 3);

    // The folders sit below the link group.
    auto *folders = new QWidget(this);
    auto *folderGrid = new QGridLayout(folders);
    folderGrid->setContentsMargins(0, 0, 0, 0);
    ExportMoneyEdit = new QLineEdit(folders);
    ExportMoneyEdit->setObjectName(QStringLiteral("ExportMoneyEdit"));
    ExportMoneyButton = widgets::Named<QPushButton>(folders, "ExportMoneyButton");
    ImportMoneyEdit = new QLineEdit(folders);
    ImportMoneyEdit->setObjectName(QStringLiteral("ImportMoneyEdit"));
    ImportMoneyButton = widgets::Named<QPushButton>(folders, "ImportMoneyButton");
    folderGrid->addWidget(Caption(folders, "ExportMoneyLabel"), 0, 0);
    folderGrid->addWidget(ExportMoneyEdit, 0, 1);
    folderGrid->addWidget(ExportMoneyButton, 0, 2);
    folderGrid->addWidget(Caption(folders, "ImportMoneyLabel"), 1, 0);
    folderGrid->addWidget(ImportMoneyEdit, 1, 1);
    folderGrid->addWidget(ImportMoneyButton, 1, 2);
    auto *top = static_cast<QVBoxLayout *>(layout());
    top->insertWidget(top->indexOf(m_toolRow), folders);

    BrowseFolder = [](QWidget *owner, const QString &prompt, QString &folder) {
        const QString chosen = QFileDialog::getExistingDirectory(owner, prompt, folder);
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        return true;
    };
    connect(ExportMoneyButton, &QPushButton::clicked, this, [this] { ExportMoneyButtonClick(); });
    connect(ImportMoneyButton, &QPushButton::clicked, this, [this] { ImportMoneyButtonClick(); });
    connect(TypCombo, &QComboBox::currentIndexChanged, TypKodCombo, &QComboBox::setCurrentIndex);
    ApplyLanguage();
}

namespace {

// The link part's texts, the same in both windows.
// ui: 134, 135, 167, 188-193, 206, 207, 344-348, 478, 481-483, 485, 644, 658, 659, 661, 666-668, 1073, 1316
const std::vector<widgets::TextBinding> &LinkControlTexts()
{
    static const std::vector<widgets::TextBinding> controls{
        {"IRCLabel", 167},          {"COMLabel", 188},           {"RychlostLabel", 189},
        {"DatBituLabel", 190},      {"ParitaLabel", 191},        {"StopBitLabel", 192},
        {"TimeOutLabel", 193},      {"IPTimeOutLabel", 193},     {"ModemCisloLabel", 478},
        {"TonRadio", 481},          {"PulzRadio", 482},          {"VyhledatButton", 206},
        {"TestButton", 207},        {"HledatModemButton", 483},  {"NastavModemButton", 485},
        {"NastavModemPCButton", 644}, {"OKButton", 134},         {"StornoButton", 135},
        {"GroupBox1", 661},         {"IPAdresaLabel", 658},      {"IPPortLabel", 659},
        {"IPOnlineProdlevaLabel", 1073},
        {"COMDeviceButton", 1316}};
    return controls;
}

// The link types and the parity letters E, O, N, M, S in the order of their indexes.
const std::vector<widgets::ListBinding> &LinkListTexts()
{
    static const std::vector<widgets::ListBinding> lists{{"TypKomCombo", {666, 667, 668}},
                                                         {"ParitaCombo", {344, 345, 346, 347, 348}}};
    return lists;
}

} // namespace

const widgets::WindowTexts &TPokladnaDialog::LanguageTexts()
{
    // ui: 916, 1700-1721
    static const widgets::WindowTexts texts = [] {
        widgets::WindowTexts t;
        t.caption = 1700;
        t.controls = LinkControlTexts();
        t.lists = LinkListTexts();
        const std::vector<widgets::TextBinding> own{
            {"NazevLabel", 916}, {"CisloLabel", 1701}, {"TypLabel", 1702}, {"FiskalCheck", 1703},
            {"UzaverkaGroup", 1704}, {"Den1Check", 1705}, {"Den2Check", 1706}, {"Den3Check", 1707},
            {"Den4Check", 1708}, {"Den5Check", 1709}, {"Den6Check", 1710}, {"Den7Check", 1711},
            {"CasLabel", 1712}, {"VolbyGroup", 1713}, {"DlouheNazvyCheck", 1714}, {"VelkePismoCheck", 1715},
            {"ZakazPrepisCheck", 1716}, {"PeriodickeCheck", 1717}, {"SkladPrepisPLUCheck", 1718},
            {"SkladAktualPLUCheck", 1719}, {"ExportMoneyLabel", 1720}, {"ImportMoneyLabel", 1721}};
        t.controls.insert(t.controls.end(), own.begin(), own.end());
        t.fixed = {{"ExportMoneyButton", "..."}, {"ImportMoneyButton", "..."}};
        return t;
    }();
    return texts;
}

void TPokladnaDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    UpdateDeviceLine();
}

void TPokladnaDialog::SetFields(const RegisterFields &f)
{
    SetLinkFields(f);
    CisloEdit->setText(ToQ(f.NumberText));
    m_numberEditable = f.NumberEditable;
    CisloEdit->setReadOnly(!f.NumberEditable);
    TypCombo->setCurrentIndex(f.ModelIndex);
    FiskalCheck->setChecked(f.Fiskal);
    ExportMoneyEdit->setText(platform::PathToQ(f.ExportFolder));
    ImportMoneyEdit->setText(platform::PathToQ(f.ImportFolder));
    DlouheNazvyCheck->setChecked(f.LongNames);
    VelkePismoCheck->setChecked(f.BigChars);
    ZakazPrepisCheck->setChecked(f.NotRewrite);
    PeriodickeCheck->setChecked(f.Period);
    SkladPrepisPLUCheck->setChecked(f.StockRewritePLU);
    SkladAktualPLUCheck->setChecked(f.StockActualPLU);
    for (size_t d = 0; d < 7; ++d)
        DenCheck[d]->setChecked(f.Days[d]);
    CasEdit->setText(ToQ(f.TimeText));
}

RegisterFields TPokladnaDialog::GetFields() const
{
    RegisterFields f;
    static_cast<LinkFields &>(f) = GetLinkFields();
    f.NumberText = FromQ(CisloEdit->text());
    f.NumberEditable = m_numberEditable;
    f.ModelIndex = TypCombo->currentIndex();
    f.Fiskal = FiskalCheck->isChecked();
    f.ExportFolder = platform::PathFromQ(ExportMoneyEdit->text());
    f.ImportFolder = platform::PathFromQ(ImportMoneyEdit->text());
    f.LongNames = DlouheNazvyCheck->isChecked();
    f.BigChars = VelkePismoCheck->isChecked();
    f.NotRewrite = ZakazPrepisCheck->isChecked();
    f.Period = PeriodickeCheck->isChecked();
    f.StockRewritePLU = SkladPrepisPLUCheck->isChecked();
    f.StockActualPLU = SkladAktualPLUCheck->isChecked();
    for (size_t d = 0; d < 7; ++d)
        f.Days[d] = DenCheck[d]->isChecked();
    f.TimeText = FromQ(CasEdit->text());
    return f;
}

void TPokladnaDialog::ApplyUserRights(bool configRight)
{
    TLinkDialog::ApplyUserRights(configRight);
    for (QWidget *w : std::initializer_list<QWidget *>{CisloEdit, TypCombo, DlouheNazvyCheck, VelkePismoCheck,
                                                       ZakazPrepisCheck, PeriodickeCheck, SkladPrepisPLUCheck,
                                                       SkladAktualPLUCheck})
        w->setEnabled(configRight);
}

std::optional<LinkDialogRules::Finding> TPokladnaDialog::Validate() const
{
    return ValidateRegister(GetFields(), FromQ(IRCEdit->text()));
}

QWidget *TPokladnaDialog::FieldControl(Field field) const
{
    switch (field) {
    case Field::Cas: return CasEdit;
    case Field::Cislo: return CisloEdit;
    case Field::Typ: return TypCombo;
    case Field::ExportMoney: return ExportMoneyEdit;
    case Field::ImportMoney: return ImportMoneyEdit;
    default: return TLinkDialog::FieldControl(field);
    }
}

void TPokladnaDialog::ExportMoneyButtonClick()
{
    QString folder = ExportMoneyEdit->text();
    if (BrowseFolder && BrowseFolder(this, widgets::LookUpText(kExportFolderPromptStringId), folder))
        ExportMoneyEdit->setText(folder);
}

void TPokladnaDialog::ImportMoneyButtonClick()
{
    QString folder = ImportMoneyEdit->text();
    if (BrowseFolder && BrowseFolder(this, widgets::LookUpText(kImportFolderPromptStringId), folder))
        ImportMoneyEdit->setText(folder);
}

// --- The connection window --------------------------------------------------------------------

TPripojeniDialog::TPripojeniDialog(QWidget *parent) : TLinkDialog(Window::Connection, parent)
{
    setObjectName(QStringLiteral("PripojeniDialog"));
    m_ownFields->hide();
    ApplyLanguage();
}

const widgets::WindowTexts &TPripojeniDialog::LanguageTexts()
{
    // The link part's texts, as in the register window, with the connection's own caption and name.
    // ui: 664, 665
    static const widgets::WindowTexts texts = [] {
        widgets::WindowTexts t;
        t.caption = 664;
        t.controls = LinkControlTexts();
        t.controls.push_back({"NazevLabel", 665});
        t.lists = LinkListTexts();
        return t;
    }();
    return texts;
}

void TPripojeniDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    UpdateDeviceLine();
}

std::optional<LinkDialogRules::Finding> TPripojeniDialog::Validate() const
{
    return ValidateConnection(GetLinkFields(), FromQ(IRCEdit->text()));
}

// --- The editors --------------------------------------------------------------------------------

LinkEditors::LinkEditors(QWidget *parent)
    : m_register(std::make_unique<TPokladnaDialog>(parent)), m_connection(std::make_unique<TPripojeniDialog>(parent))
{
}

LinkEditors::~LinkEditors() = default;

void LinkEditors::SetModemLink(ModemSession &session, const std::function<void(const TNastaveni &)> &dial,
                               const std::function<void()> &hangUp)
{
    for (TLinkDialog *dialog : {static_cast<TLinkDialog *>(m_register.get()), static_cast<TLinkDialog *>(m_connection.get())}) {
        dialog->Modem = &session;
        dialog->DialModem = dial;
        dialog->HangUpModem = hangUp;
    }
}

namespace {

void FocusFor(TLinkDialog &dialog, ISettingsEditors::Focus focus, QWidget *number)
{
    switch (focus) {
    case ISettingsEditors::Focus::Name: dialog.NazevEdit->setFocus(); break;
    case ISettingsEditors::Focus::Number: (number ? number : dialog.NazevEdit)->setFocus(); break;
    case ISettingsEditors::Focus::Storno: dialog.StornoButton->setFocus(); break;
    }
}

} // namespace

bool LinkEditors::EditConnection(LinkFields &fields, const Request &request)
{
    TPripojeniDialog &d = *m_connection;
    d.SetLinkFields(fields);
    d.ApplyUserRights(request.ConfigRight);
    FocusFor(d, request.FocusOn, nullptr);
    if (d.Run() != QDialog::Accepted)
        return false;
    fields = d.GetLinkFields();
    return true;
}

bool LinkEditors::EditRegister(RegisterFields &fields, const Request &request)
{
    TPokladnaDialog &d = *m_register;
    d.SetFields(fields);
    d.ApplyUserRights(request.ConfigRight);
    FocusFor(d, request.FocusOn, d.CisloEdit);
    if (d.Run() != QDialog::Accepted)
        return false;
    fields = d.GetFields();
    return true;
}
