/*
 * Builds the two link-editing windows on top of TLinkDialog, and the LinkEditors object that opens
 * them. The register window puts its own fields (number, model, closure, six options) into the
 * base's m_ownFields area and adds a folder row to m_bodyColumn. The connection window hides that
 * area and keeps only the link part. Both windows share one link text table, which each joins with
 * its own texts into a static WindowTexts built once. LinkEditors makes each window on first use
 * and gives it the modem link. For each edit it loads the fields, applies rights and focus, and
 * runs the window, copying the fields back only on Accept.
 */
#include "linkforms/TPokladnaDialog.h"

#include "linkforms/ClosureDaysBox.h"
#include "linkforms/FormControls.h"
#include "platform/CodePage.h"
#include "widgets/LanguageWindows.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LinkDialogRules;

namespace {

// The prompts of the folder choices of the accounting exchange.
constexpr int kExportFolderPromptStringId = 1722;
constexpr int kImportFolderPromptStringId = 1723;

using platform::ToQ;
using platform::FromQ;
using linkforms::Caption;
using linkforms::Combo;
using linkforms::DigitsEdit;

} // namespace

// --- The register window ----------------------------------------------------------------------

TPokladnaDialog::TPokladnaDialog(QWidget *parent) : TLinkDialog(Window::Register, parent)
{
    // The object names given here and below are the keys the text tables further down use to find
    // each control.
    setObjectName(QStringLiteral("PokladnaDialog"));
    // The entry's own fields fill a three-column grid: caption, control, and FiskalCheck in the
    // third column beside the model.
    auto *own = new QGridLayout(m_ownFields);
    own->setContentsMargins(0, 0, 0, 0);
    CisloEdit = DigitsEdit(m_ownFields, "CisloEdit", 18);
    TypCombo = Combo(m_ownFields, "TypCombo", RegisterFields::ModelNames());
    // TypKodCombo lists the model codes and stays hidden; the connection to TypCombo keeps both
    // combos on the same index.
    TypKodCombo = Combo(m_ownFields, "TypKodCombo", RegisterFields::ModelCodes());
    TypKodCombo->hide();
    FiskalCheck = new QCheckBox(m_ownFields);
    FiskalCheck->setObjectName(QStringLiteral("FiskalCheck"));
    own->addWidget(Caption(m_ownFields, "CisloLabel", CisloEdit), 0, 0);
    own->addWidget(CisloEdit, 0, 1);
    own->addWidget(Caption(m_ownFields, "TypLabel", TypCombo), 1, 0);
    own->addWidget(TypCombo, 1, 1);
    own->addWidget(FiskalCheck, 1, 2);

    // The closure box owns the day checks and the time edit; they are copied out here so the tab
    // order and FieldControl can reach them directly.
    Closure = new ClosureDaysBox(m_ownFields);
    DenCheck = Closure->DenCheck;
    CasEdit = Closure->CasEdit;
    own->addWidget(Closure, 2, 0, 1, 3);

    auto *options = new QGroupBox(m_ownFields);
    options->setObjectName(QStringLiteral("VolbyGroup"));
    auto *opt = new QGridLayout(options);
    // The six boxes are laid out two per row in list order: row i/2, column i%2. For example, the
    // fifth (i = 4) lands in row 2, column 0.
    int i = 0;
    for (QCheckBox **box : {&DlouheNazvyCheck, &VelkePismoCheck, &ZakazPrepisCheck, &PeriodickeCheck,
                            &SkladPrepisPLUCheck, &SkladAktualPLUCheck}) {
        *box = new QCheckBox(options);
        opt->addWidget(*box, i / 2, i % 2);
        ++i;
    }
    // The loop only creates the boxes, so each is named afterwards for its text binding.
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
    folderGrid->addWidget(Caption(folders, "ExportMoneyLabel", ExportMoneyEdit), 0, 0);
    folderGrid->addWidget(ExportMoneyEdit, 0, 1);
    folderGrid->addWidget(ExportMoneyButton, 0, 2);
    folderGrid->addWidget(Caption(folders, "ImportMoneyLabel", ImportMoneyEdit), 1, 0);
    folderGrid->addWidget(ImportMoneyEdit, 1, 1);
    folderGrid->addWidget(ImportMoneyButton, 1, 2);
    // Inserting at m_toolRow's index places the folder row directly above the tool row and pushes
    // the tool row down.
    m_bodyColumn->insertWidget(m_bodyColumn->indexOf(m_toolRow), folders);

    // The default browser opens the system folder chooser at the current folder. A cancel gives an
    // empty string, which returns false and leaves the folder untouched.
    BrowseFolder = [](QWidget *owner, const QString &prompt, QString &folder) {
        const QString chosen = QFileDialog::getExistingDirectory(owner, prompt, folder);
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        return true;
    };
    connect(ExportMoneyButton, &QPushButton::clicked, this, [this] { ExportMoneyButtonClick(); });
    connect(ImportMoneyButton, &QPushButton::clicked, this, [this] { ImportMoneyButtonClick(); });
    // The model index drives the hidden code combo, so the code at index N always matches the name
    // at index N.
    connect(TypCombo, &QComboBox::currentIndexChanged, TypKodCombo, &QComboBox::setCurrentIndex);
    // Tab follows the window from top to bottom: the entry's own fields sit between IRC and
    // the link group, though they are made after the link part.
    QWidget *order[] = {NazevEdit, IRCEdit, IRCUpDown, CisloEdit, TypCombo, FiskalCheck,
                        DenCheck[0], DenCheck[1], DenCheck[2], DenCheck[3], DenCheck[4], DenCheck[5], DenCheck[6],
                        CasEdit, DlouheNazvyCheck, VelkePismoCheck, ZakazPrepisCheck, PeriodickeCheck,
                        SkladPrepisPLUCheck, SkladAktualPLUCheck, TypKomCombo, ModemCisloEdit, TonRadio, PulzRadio,
                        COMEdit, COMUpDown, COMDeviceButton, RychlostCombo, DatBituCombo, ParitaCombo, StopBitCombo,
                        TimeOutEdit, IPAdresaEdit, IPPortEdit, IPTimeOutEdit, IPOnlineProdlevaEdit, ExportMoneyEdit,
                        ExportMoneyButton, ImportMoneyEdit, ImportMoneyButton, VyhledatButton, HledatModemButton,
                        TestButton, NastavModemButton, NastavModemPCButton, OKButton, StornoButton};
    // Each control is chained to the next one, so n controls give n−1 setTabOrder calls.
    // Reordering the array changes the Tab sequence.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Runs last, once every named control exists, so each text binding finds its widget.
    ApplyLanguage();
}

namespace {

// The link part's texts, the same in both windows.
// ui: 134, 135, 167, 188-193, 206, 207, 344-348, 478, 481-483, 485, 644, 658, 659, 661, 666-668, 1073, 1316
const std::vector<widgets::TextBinding> &LinkControlTexts()
{
    // Built on first use and shared by both windows. Each entry pairs an object name with a text
    // id, and the two time-out labels share one text.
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
    // The ids fill each combo's items by index, so the first id becomes item 0.
    static const std::vector<widgets::ListBinding> lists{{"TypKomCombo", {666, 667, 668}},
                                                         {"ParitaCombo", {344, 345, 346, 347, 348}}};
    return lists;
}

} // namespace

// Built once by the lambda: the shared link texts first, then this window's own appended. The
// browse buttons get a fixed "..." that no language changes.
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
    // Runs after the table texts are applied, so the base class's device line is rebuilt whenever
    // the language changes.
    UpdateDeviceLine();
}

void TPokladnaDialog::SetFields(const RegisterFields &f)
{
    // The link part goes through the base first; the rest is the register's own.
    SetLinkFields(f);
    CisloEdit->setText(ToQ(f.NumberText));
    // The flag is kept so that GetFields can return it unchanged; otherwise the control's
    // read-only state would be its only trace.
    m_numberEditable = f.NumberEditable;
    CisloEdit->setReadOnly(!f.NumberEditable);
    // Through the connection made in the constructor, this also moves TypKodCombo.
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
    Closure->SetDays(f.Days, f.TimeText);
}

RegisterFields TPokladnaDialog::GetFields() const
{
    RegisterFields f;
    // Assigning through the base reference copies only the link part into f, leaving the
    // register's own members for the lines below.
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
    f.Days = Closure->Days();
    f.TimeText = Closure->TimeText();
    return f;
}

// The base applies configRight to the link part. Here the number, model and the six options follow
// it too, while FiskalCheck, the closure and the folders are left as they are.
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
    // The fields are read back from the controls. The IRC text is passed separately as typed.
    return ValidateRegister(GetFields(), FromQ(IRCEdit->text()));
}

// Fields this window owns map to its controls; Cas maps to the time edit inside the closure box.
// Every other field falls back to the base's mapping.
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
    // The chooser starts at whatever the edit holds. The edit changes only when BrowseFolder is
    // set and reports a choice, so with no BrowseFolder a click does nothing.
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
    // Only the link part shows; the register's own fields stay built but hidden.
    m_ownFields->hide();
    ApplyLanguage();
}

// Built once: the shared link texts plus the connection's own name label; the caption differs from
// the register window's.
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

LinkEditors::LinkEditors(QWidget *parent) : m_parent(parent) {}

LinkEditors::~LinkEditors() = default;

// Stores the link for windows made later, which get it through Made, and pushes it into any window
// already made. The casts give the initializer list one element type.
void LinkEditors::SetModemLink(ModemSession &session, const std::function<void(const TNastaveni &)> &dial,
                               const std::function<void()> &hangUp)
{
    m_modem = &session;
    m_dial = dial;
    m_hangUp = hangUp;
    for (TLinkDialog *dialog : {static_cast<TLinkDialog *>(m_register.get()), static_cast<TLinkDialog *>(m_connection.get())})
        if (dialog != nullptr)
            Prepare(*dialog);
}

void LinkEditors::Prepare(TLinkDialog &dialog) const
{
    dialog.Modem = m_modem;
    dialog.DialModem = m_dial;
    dialog.HangUpModem = m_hangUp;
}

// Creates the window once, as a child of m_parent, and gives it the modem link and the current
// language. Later calls return the same window, so only the fields loaded by each Edit call change
// between runs.
template <class D> D &LinkEditors::Made(std::unique_ptr<D> &dialog)
{
    if (!dialog) {
        dialog = std::make_unique<D>(m_parent);
        Prepare(*dialog);
        widgets::ApplyLanguageToNewWindow(*dialog);
    }
    return *dialog;
}

TPokladnaDialog &LinkEditors::RegisterDialog() { return Made(m_register); }

TPripojeniDialog &LinkEditors::ConnectionDialog() { return Made(m_connection); }

namespace {

// For Number, the given number control takes the focus, or NazevEdit when there is none, as in the
// connection window.
void FocusFor(TLinkDialog &dialog, ISettingsEditors::Focus focus, QWidget *number)
{
    switch (focus) {
    case ISettingsEditors::Focus::Name: dialog.NazevEdit->setFocus(); break;
    case ISettingsEditors::Focus::Number: (number ? number : dialog.NazevEdit)->setFocus(); break;
    case ISettingsEditors::Focus::Storno: dialog.StornoButton->setFocus(); break;
    }
}

} // namespace

// On anything but Accepted, fields stays as passed in and the result is false.
bool LinkEditors::EditConnection(LinkFields &fields, const Request &request)
{
    TPripojeniDialog &d = ConnectionDialog();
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
    TPokladnaDialog &d = RegisterDialog();
    d.SetFields(fields);
    d.ApplyUserRights(request.ConfigRight);
    // CisloEdit is offered as the number control for the Number focus.
    FocusFor(d, request.FocusOn, d.CisloEdit);
    if (d.Run() != QDialog::Accepted)
        return false;
    fields = d.GetFields();
    return true;
}
