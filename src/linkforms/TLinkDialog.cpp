/*
 * Edits the connection settings of one register entry: its name, IRC number and link type (serial
 * port, modem or TCP/IP) together with the fields of that type. The fields sit in a scroll area
 * above fixed OK and Cancel buttons. SetLinkFields fills the controls from a LinkFields value and
 * GetLinkFields reads them back, while the checks and conversions come from LinkDialogRules. A
 * finding shows a warning and puts the focus on the field it names. The IRC edit and the COM edit
 * each have a spin box that mirrors them through their change signals. The test, register-search
 * and modem-search windows are created on first use and reused; modem tests and modem set-up talk
 * to the port directly or through the Modem session and the optional DialModem and HangUpModem
 * callbacks.
 */
#include "linkforms/TLinkDialog.h"

#include "link/SettingsRules.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "linkforms/FormControls.h"
#include "linkforms/SerialDeviceLine.h"
#include "linkforms/THledatModemDialog.h"
#include "linkforms/THledatPoklDialog.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "linkforms/TTestDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/ScreenPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace LinkDialogRules;

namespace {

using platform::ToQ;
using platform::FromQ;
using linkforms::Caption;
using linkforms::Combo;
using linkforms::DigitsEdit;

// Restores the cursor however the modem set-up ends.
struct BusyCursor {
    // Each setOverrideCursor pushes onto Qt's override-cursor stack, so the destructor's restore
    // pops only the one this object pushed, also when an exception leaves the scope.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// --- The link part ----------------------------------------------------------------------------

TLinkDialog::TLinkDialog(Window window, QWidget *parent) : QDialog(parent), m_window(window)
{
    // The fields scroll where the screen is lower than they need (a register window with the
    // modem panel at 1024 x 768 or at 200 %); OK and Cancel stay below them, on the screen.
    auto *outer = new QVBoxLayout(this);
    // widgetResizable lets the body follow the viewport, and NoFocus keeps Tab moving between the
    // fields instead of stopping on the scroll area itself.
    m_bodyScroll = new QScrollArea(this);
    m_bodyScroll->setObjectName(QStringLiteral("FieldsScroll"));
    m_bodyScroll->setFrameShape(QFrame::NoFrame);
    m_bodyScroll->setWidgetResizable(true);
    m_bodyScroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(m_bodyScroll);
    body->setObjectName(QStringLiteral("FieldsPage"));
    auto *top = new QVBoxLayout(body);
    top->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn = top;
    auto *head = new QGridLayout;
    top->addLayout(head);
    NazevEdit = new QLineEdit(this);
    NazevEdit->setObjectName(QStringLiteral("NazevEdit"));
    NazevEdit->setMaxLength(18);
    IRCEdit = DigitsEdit(this, "IRCEdit", 3);
    IRCUpDown = new QSpinBox(this);
    IRCUpDown->setObjectName(QStringLiteral("IRCUpDown"));
    IRCUpDown->setRange(0, 255);
    // At a fixed width of 20 the spin box shows little more than its arrows beside IRCEdit, which
    // holds the typed number; the connections below keep the two in step.
    IRCUpDown->setFixedWidth(20);
    // Each label names the control it is written for (its buddy), set here rather than guessed.
    head->addWidget(Caption(this, "NazevLabel", NazevEdit), 0, 0);
    head->addWidget(NazevEdit, 0, 1, 1, 2);
    head->addWidget(Caption(this, "IRCLabel", IRCEdit), 1, 0);
    head->addWidget(IRCEdit, 1, 1);
    head->addWidget(IRCUpDown, 1, 2);
    m_ownFields = new QWidget(this);
    top->addWidget(m_ownFields);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *group = new QVBoxLayout(GroupBox1);
    // The current index of this combo is taken as the link type: it is compared with the
    // LinkFields link values and stored as f.Link, so the items must keep this order.
    TypKomCombo = new QComboBox(GroupBox1);
    TypKomCombo->setObjectName(QStringLiteral("TypKomCombo"));
    TypKomCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
    modem->addWidget(Caption(ModemPanel, "ModemCisloLabel", ModemCisloEdit), 0, 0);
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
    // Up and Down in the port edit reach eventFilter, which steps the port text instead of letting
    // the edit handle the keys.
    COMEdit->installEventFilter(this);
    COMUpDown = new QSpinBox(COMPanel);
    COMUpDown->setObjectName(QStringLiteral("COMUpDown"));
    COMUpDown->setRange(1, 255);
    COMUpDown->setFixedWidth(20);
    RychlostCombo = Combo(COMPanel, "RychlostCombo", SettingsRules::BaudItems());
    DatBituCombo = Combo(COMPanel, "DatBituCombo", SettingsRules::DatBitItems());
    // ParityIndex in LinkFields is the position in this list, so reordering it changes which
    // parity a stored index means.
    ParitaCombo = Combo(COMPanel, "ParitaCombo", {"E", "O", "N", "M", "S"});
    StopBitCombo = Combo(COMPanel, "StopBitCombo", SettingsRules::StopBitItems());
    TimeOutEdit = DigitsEdit(COMPanel, "TimeOutEdit", 6);
    int row = 0;
    // A braced list needs one element type, hence the casts of the edit and combos to QWidget *;
    // each row gets a caption whose buddy is its field.
    for (auto [label, field] : {std::pair{"COMLabel", static_cast<QWidget *>(COMEdit)},
                                std::pair{"RychlostLabel", static_cast<QWidget *>(RychlostCombo)},
                                std::pair{"DatBituLabel", static_cast<QWidget *>(DatBituCombo)},
                                std::pair{"ParitaLabel", static_cast<QWidget *>(ParitaCombo)},
                                std::pair{"StopBitLabel", static_cast<QWidget *>(StopBitCombo)},
                                std::pair{"TimeOutLabel", static_cast<QWidget *>(TimeOutEdit)}}) {
        com->addWidget(Caption(COMPanel, label, field), row, 0);
        com->addWidget(field, row, 1);
        ++row;
    }
    com->addWidget(COMUpDown, 0, 2);
    // Which device the number means on this computer, and a chooser of the devices there.
    m_deviceLine = std::make_unique<SerialDeviceLine>(*COMPanel, *this);
    COMDeviceButton = m_deviceLine->Button;
    COMDeviceLabel = m_deviceLine->Label;
    // After the six rows the counter stands at 6, so the device label takes the row below the
    // time-out across all four columns, while the button ends the port row.
    com->addWidget(COMDeviceButton, 0, 3);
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
    // Accepts partial text while typing: "192.168.1" and "10." pass, but a fourth dot or a fourth
    // digit in a group is refused; whether all four groups are there is left to the check on OK.
    IPAdresaEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}")), IPAdresaEdit));
    IPPortEdit = DigitsEdit(TCPIPPanel, "IPPortEdit", 5);
    IPTimeOutEdit = DigitsEdit(TCPIPPanel, "IPTimeOutEdit", 6);
    IPOnlineProdlevaEdit = DigitsEdit(TCPIPPanel, "IPOnlineProdlevaEdit", 6);
    row = 0;
    for (auto [label, field] : {std::pair{"IPAdresaLabel", IPAdresaEdit}, std::pair{"IPPortLabel", IPPortEdit},
                                std::pair{"IPTimeOutLabel", IPTimeOutEdit},
                                std::pair{"IPOnlineProdlevaLabel", IPOnlineProdlevaEdit}}) {
        tcp->addWidget(Caption(TCPIPPanel, label, field), row, 0);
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
    // Left-to-right order comes from this list; the Tab chain still follows the order in which the
    // buttons were created.
    for (QPushButton *b : {VyhledatButton, HledatModemButton, TestButton, NastavModemButton, NastavModemPCButton})
        tools->addWidget(b);
    tools->addStretch();
    top->addWidget(m_toolRow);
    m_bodyScroll->setWidget(body);
    // Stretch factor 1 gives the scroll area all the extra height, so OK and Cancel stay at the
    // bottom.
    outer->addWidget(m_bodyScroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = widgets::Named<QPushButton>(this, "OKButton");
    OKButton->setDefault(true);
    StornoButton = widgets::Named<QPushButton>(this, "StornoButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    outer->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // Cancel rejects at once, without any check on the fields.
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TypKomCombo, &QComboBox::currentIndexChanged, this, [this] { TypKomComboClick(); });
    connect(COMUpDown, &QSpinBox::valueChanged, this, [this] { COMUpDownClick(); });
    connect(COMEdit, &QLineEdit::textChanged, this, [this] { COMEditChange(); });
    // The edit and the spin box feed each other, and the equality test ends the round trip. For
    // example, typing "012" sets the spin box to 12 (when it was not 12 already), and its signal
    // then rewrites the edit as "12".
    connect(IRCUpDown, &QSpinBox::valueChanged, this, [this](int v) {
        if (IRCEdit->text() != QString::number(v))
            IRCEdit->setText(QString::number(v));
    });
    // Text that is not a number or lies outside 0..255 leaves the spin box unchanged.
    // GetLinkFields reads the spin box, so the checks also receive the edit's own text.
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
    // Sets the panels for the initial index; the outer layout already exists here, so the window
    // is also sized at once.
    TypKomComboClick();
}

TLinkDialog::~TLinkDialog() = default;

void TLinkDialog::Warn(const std::string &text) { widgets::ShowWarning(this, windowTitle(), ToQ(text)); }

// When RunModal is set, it answers instead of exec.
int TLinkDialog::Run() { return RunModal ? RunModal(*this) : exec(); }

// Setting the texts fires the change signals wired in the constructor, so IRCUpDown, COMUpDown and
// the device line follow the given values. A combo set to its current index emits nothing, so the
// explicit call at the end refreshes the panels and the size in every case.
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

// IRC comes from the spin box, so it always lies in 0..255; the port and the time-outs go out as
// typed text for LinkDialogRules to parse.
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

// Callers treat a result below 1 as no port.
int TLinkDialog::GetComPort() const { return LinkDialogRules::GetComPort(FromQ(COMEdit->text())); }

// GroupBox1 disables every link field inside it, the device button included; TestButton and
// StornoButton stay enabled.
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
        // The child layouts are activated first, so their size hints already leave out the panels
        // just hidden when FitToScreen measures.
        for (QWidget *panel : {static_cast<QWidget *>(GroupBox1), COMPanel, ModemPanel, TCPIPPanel})
            if (panel->layout())
                panel->layout()->activate();
        FitToScreen();
    }
}

void TLinkDialog::FitToScreen()
{
    QWidget &body = *m_bodyScroll->widget();
    body.layout()->activate();
    // As wide as the fields want to be (each combo as wide as its longest choice), as high as
    // they must be.
    const QSize needed(body.sizeHint().width(), body.minimumSizeHint().height());
    // The room below the title bar less what sits around the fields: the margins and OK/Cancel.
    const QRect available = widgets::AvailableArea(parentWidget());
    // A window not yet framed by the window manager has no frame to measure: the usual title
    // bar and borders, or the measured frame where it is larger.
    const int frameHeight =
        std::max(geometry().top() - frameGeometry().top(), widgets::FrameAllowance().top()) +
        std::max(frameGeometry().bottom() - geometry().bottom(), widgets::FrameAllowance().bottom());
    const QMargins margins = layout()->contentsMargins();
    const int around = margins.top() + margins.bottom() + layout()->spacing() + OKButton->sizeHint().height();
    // Worked case: an available height of 728, a frame of 30, and margins 11+11, spacing 6 and a
    // 30-pixel OK button give around = 58 and room = 640. A body needing 700 then scrolls at 640
    // and is widened by the scroll bar, while a body needing 500 gets exactly 500.
    const int room = available.height() - frameHeight - around;
    const bool scrolls = room > 0 && needed.height() > room;
    const int scrollBar = scrolls ? m_bodyScroll->verticalScrollBar()->sizeHint().width() : 0;
    const int roomAcross = available.width() - widgets::FrameAllowance().left() -
                           widgets::FrameAllowance().right() - margins.left() - margins.right();
    // A room that is not positive gives no measure, so the fields take their full width.
    const int across =
        roomAcross > 0 ? std::min(needed.width() + scrollBar, roomAcross) : needed.width() + scrollBar;
    m_bodyScroll->setMinimumSize(across, scrolls ? room : needed.height());
    layout()->activate();
    // The height snaps to the new minimum, so a window that grew for a taller panel shrinks back;
    // the width stays, and Qt raises it to the minimum if needed.
    resize(width(), minimumSizeHint().height());
}

void TLinkDialog::showEvent(QShowEvent *event)
{
    // The texts of the language and the screen the window opens on are known now.
    FitToScreen();
    QDialog::showEvent(event);
}

void TLinkDialog::COMUpDownClick()
{
    // The formatted text triggers COMEditChange, which parses it back to the same number, so the
    // update stops there.
    const QString text = ToQ(SettingsRules::ComPortText(COMUpDown->value()));
    if (COMEdit->text() != text)
        COMEdit->setText(text);
}

void TLinkDialog::COMEditChange()
{
    // Runs for every change, including text that names no port.
    UpdateDeviceLine();
    const int port = GetComPort();
    if (port > 0 && COMUpDown->value() != port) {
        // Blocked, so the spin box does not call COMUpDownClick and replace the text being typed
        // with its formatted form.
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
            // Swallowing the key keeps the edit from handling it too; the new text still reaches
            // COMEditChange, so the spin box and the device line follow.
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
    // A field without a control gives nullptr, and ShowFinding then only warns.
    default: return nullptr;
    }
}

void TLinkDialog::OKButtonClick()
{
    // The window is accepted only when Validate finds nothing; otherwise it stays open with the
    // focus on the named field.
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
    // Parented to this window, created on first use and kept, so later tests reuse the same
    // instance.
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

TSerialDeviceDialog &TLinkDialog::DeviceDialog() { return m_deviceLine->Chooser(); }

void TLinkDialog::UpdateDeviceLine() { m_deviceLine->Show(GetComPort()); }

void TLinkDialog::COMDeviceButtonClick() { m_deviceLine->Choose(GetComPort()); }

THledatModemDialog &TLinkDialog::ModemSearchDialog()
{
    if (!m_modemSearchDialog)
        m_modemSearchDialog = new THledatModemDialog(this);
    return *m_modemSearchDialog;
}

void TLinkDialog::TestButtonClick()
{
    const LinkFields fields = GetLinkFields();
    // The link is checked as for the current window type before any port or modem is touched.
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
    // Prepare gets the address of settings, which the caller's local keeps alive across Run and
    // Release.
    TTestDialog &test = TestDialog();
    test.Prepare(&settings, modem, IRCUpDown->value());
    test.Run();
    test.Release();
}

void TLinkDialog::TestOverModem(const TNastaveni &settings)
{
    // Without a connected session the user is offered a dial; after the dial the state is read
    // again and shown, and the test runs only if the modem is now connected.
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
        // The hang-up is offered only after a test that this call dialled for, and needs the
        // callback to be set.
        if (widgets::AskYesNo(this, windowTitle(), ToQ(LoadLangString(503)), QMessageBox::Yes) && HangUpModem)
            HangUpModem();
        return;
    }
    // ModemStateNow gives ModemTerminated when there is no Modem, so reaching here implies Modem
    // is set. A session with no settings, or other modem settings, asks before testing over it.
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

// Only the port line is replaced; the name, the IRC number and the time-out keep what the user
// typed.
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
        // The result starts from the current fields, so TakeSearchResult changes only what the
        // found settings give; a cancelled search or one with no selection changes nothing.
        LinkFields result = fields;
        TakeSearchResult(result, *found);
        ShowPortFields(result);
    }
}

void TLinkDialog::HledatModemButtonClick()
{
    TNastaveni settings;
    // The modem search starts from fixed line parameters: COM1, 19200 baud, 8N1, 1000 ms.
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
    // A port text that parses to nothing is clamped to 0 before the narrowing cast.
    settings.Port[PortKindModem] = static_cast<uint8_t>(std::max(GetComPort(), 0));
    settings.Baud[PortKindModem] = 38400;
    settings.DatBit[PortKindModem] = 8;
    settings.Parity[PortKindModem] = 'N';
    settings.StopBit[PortKindModem] = 1;
    settings.TimeOut[PortKindModem] = 3000;
    TPort port;
    port.SetAnswerGap(ModemAnswerGapMs);
    std::string answer;
    // Any value but 0 means no answer; an exception from opening or sending also leaves 2.
    int found = 2;
    {
        // The cursor scope ends before any message box, so questions and warnings show the normal
        // cursor.
        BusyCursor busy;
        try {
            port.Open(settings, PortKindModem);
            found = port.SendCommand("ATI3\r", 1000, {}, {}, false, answer);
        } catch (const std::exception &) {
            found = 2;
        }
    }
    // A success with an empty answer counts as failure too.
    if (found != 0 || answer.empty()) {
        std::string text = LoadLangString(489);
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, portText);
        Warn(text);
        return;
    }
    std::string question = LoadLangString(486);
    // Each replacement removes the placeholder it filled, so the first %s gets the port text and
    // the second the modem's answer.
    for (const std::string &value : {portText, answer}) {
        const size_t at = question.find("%s");
        if (at != std::string::npos)
            question.replace(at, 2, value);
    }
    // The closing text differs between the register-side and the computer-side set-up.
    question += "\r\n\r\n" + LoadLangString(registerSide ? 487 : 645);
    if (!widgets::AskYesNo(this, windowTitle(), ToQ(question), QMessageBox::Yes))
        return;
    std::string protocol;
    int result = 0;
    {
        BusyCursor busy;
        // The same port object serves the probe and the set-up, and nothing closes it in between.
        // A command that succeeds with an empty reply counts as code 2, the same code as a failed
        // probe.
        result = RunModemSetup(registerSide, [&](const std::string &command, std::string &reply) {
            const int r = port.SendCommand(command, 3000, {}, {}, false, reply);
            return r == 0 && reply.empty() ? 2 : r;
        }, protocol);
    }
    if (result != 0) {
        // The warning carries the set-up's own failure code.
        Warn(LoadLangString(490) + " Error " + std::to_string(result));
        return;
    }
    // On success the warning box shows the collected command protocol under the result texts.
    Warn(LoadLangString(488) + "\r\n\r\n" + LoadLangString(491) + "\r\n" + protocol);
}

