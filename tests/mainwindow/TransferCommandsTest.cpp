// The main window's send and receive commands: against the simulated register over loopback
// TCP (file bytes of the PLU send modes, the long names after the PLU, the companions of a
// report, the model variant a receive adopts, the reset requests of a fiscal set), and the
// refusals that must leave the wire silent (a running transfer, no chosen connection, a
// table that fails its check, a missing right).

#include "link/ForbiddenLink.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TChybyDialog.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/ResetPages.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/TPridatPLUDialog.h"
#include "mainwindow/transfer/ShellFakes.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/AllRights.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using transfer_test::RegSim;
using transfer_test::WriteModels;

namespace {

// Builds the set for a model, fiscal flag and variant through the shell fakes and gives it a fixed
// file name.
std::unique_ptr<TSoubory> MakeSet(const std::string &model, bool fiscal, int variant)
{
    auto set = shell_test::VariantSet(model, fiscal, variant);
    set->FileName = "/data/shop.vit";
    return set;
}


// File bytes of the requests the register received, in order.
std::vector<std::string> RequestedFileBytes(const std::string &capturePath)
{
    // Walks the capture text for each "file_byte" key. The key with its quotes is 14 characters
    // long, so at lands on the two-character value, and the values come in capture order.
    std::vector<std::string> bytes;
    const std::string capture = testing_env::ReadFile(capturePath);
    size_t at = 0;
    while ((at = capture.find("\"file_byte\": \"", at)) != std::string::npos) {
        at += 14;
        bytes.push_back(capture.substr(at, 2));
    }
    return bytes;
}

// True when any asked message contains the language string of id, so text around it does not
// matter.
bool Asked(const ScriptedMessages &messages, int id)
{
    const QString text = platform::ToQ(LoadLangString(id));
    for (const auto &request : messages.asked)
        if (request.text.contains(text))
            return true;
    return false;
}

// Builds a window with a set and a connection, and optionally starts the simulated register, which
// captures every frame. The settings ini is removed before and after each test, so no test sees
// another's settings. The language scope is the first member, so it is set before the window is
// made and restored after the other members are gone.
class MainTransferCommands : public ::testing::Test {
public: // the refusal cases prepare the window through the fixture
    LanguageScope m_language{27000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override
    {
        // The window is destroyed first and the register second, before the ini the run may have
        // written is removed.
        form.reset();
        sim.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // A window with the set open and, when a register runs, a TCP connection to it.
    void Open(const std::string &model, bool fiscal, int variant)
    {
        form = std::make_unique<TMainForm>();
        form->Users().Current = UserWithAllRights();
        form->SetOpenSet(MakeSet(model, fiscal, variant));
        form->BuildFileTree();
        transfer_test::ChooseOneConnection(form->Nastaveni(), "shop");
        // Replaces the PLU mode question with a hook that counts its calls and answers from
        // pluUpdate and pluModeOk. Tests set those fields before the command.
        form->Transfers().AskPluSendMode = [this](bool &update) {
            ++pluModeAsked;
            update = pluUpdate;
            return pluModeOk;
        };
    }

    // Starts the register for the open set's model; the window's link points at it.
    void StartRegister(const std::string &name, int code, int fiscalCode, std::vector<std::string> extra = {})
    {
        // Writes the models file with the two codes, then starts the register with the set's
        // model, the fiscal flag when the set has it, and any extra arguments last. Every frame is
        // captured to capture.jsonl.
        dir = transfer_test::MakeDataDir("transfer-commands-" + name);
        WriteModels(dir + "/models.json", *form->OpenSet(), code, fiscalCode);
        std::vector<std::string> args = {"--model", form->OpenSet()->ModelName, "--models", dir + "/models.json",
                                         "--capture", dir + "/capture.jsonl"};
        if (form->OpenSet()->Fiscal)
            args.push_back("--fiscal");
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<RegSim>(dir, args);
        // A failed start ends only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(sim->Ready()) << sim->StartError();
        transfer_test::LinkToRegister(form->Nastaveni(), sim->Port());
    }
    // Stops the register first, so the capture is complete before it is read.
    std::vector<std::string> Requests()
    {
        sim->Stop();
        return RequestedFileBytes(dir + "/capture.jsonl");
    }
    // A link that must never be opened.
    void ForbidLink()
    {
        // linkOpened counts every attempt to open a link, so refusal tests expect it to stay 0.
        form->KomDialog()->SetLinkFactory(transfer_test::ForbiddenLink(&linkOpened));
    }
    void Show(int fileNumber)
    {
        // Fails when the open set has no file of that number.
        form->Data().SetShownFile(form->GetSoubor(fileNumber));
        ASSERT_NE(form->ShownFile(), nullptr);
    }
    void AddPlu(TSoubor &plu, int number, const std::string &name)
    {
        (void)name;
        plu.AddRow(-1, "").SetCell(0, std::to_string(number));
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<RegSim> sim;
    std::string dir;
    // The count of PLU mode questions, and the two answers the hook gives to them.
    int pluModeAsked = 0;
    bool pluUpdate = true;
    bool pluModeOk = true;
    // Counts opens of the forbidden link.
    int linkOpened = 0;
};

TEST_F(MainTransferCommands, PluFileSentInUpdateAndOverwriteModeWithLongNamesWhenTheyHaveRows)
{
    struct Case {
        const char *Name;
        bool Update;
        bool LongNames;
        bool AktualPlu;
        std::vector<std::string> Expected;
        bool ReadBackAsked;
    };
    const Case cases[] = {
        {"update", true, false, false, {"03"}, true},
        {"overwrite", false, false, false, {"61"}, false},
        {"update with long names", true, true, false, {"03", "25"}, true},
        {"update, read-back suppressed", true, false, true, {"03"}, false},
    };
    // One register for all cases: each case reads the requests it added to the capture.
    Open("ECR 707T/707TF", false, 18);
    StartRegister("plu-modes", 18, 19);
    size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // File 3 is emptied and given one PLU, and file 25 holds the long names. With no rows in
        // 25 only the PLU file goes; one row makes 25 follow it.
        TSoubor *plu = form->GetSoubor(3);
        plu->ClearRows();
        AddPlu(*plu, 1, "Bread");
        TSoubor *longNames = form->GetSoubor(25);
        ASSERT_NE(longNames, nullptr);
        longNames->ClearRows();
        if (c.LongNames)
            longNames->AddRow(-1, "1|");
        pluUpdate = c.Update;
        // With AktualPLU set the read-back question (101) is not asked, even in update mode, as
        // the last case shows.
        form->Nastaveni().AktualPLU = c.AktualPlu;
        Show(3);
        ScriptedMessages messages;
        // Answers the read-back question, when it comes, with No.
        messages.answers.push_back(QMessageBox::No);
        form->Transfers().OdeslatButtonClick();
        EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
        EXPECT_TRUE(form->KomDialog()->Results().Finished);
        EXPECT_EQ(Asked(messages, 101), c.ReadBackAsked);
        EXPECT_FALSE(form->IsCommBusy());
        const std::vector<std::string> all = RequestedFileBytes(dir + "/capture.jsonl");
        // Only the requests this case added count: seen marks where the capture stood after the
        // case before.
        std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        // Keeps just the file bytes that tell the modes apart in these cases: 03 for an update, 61
        // for an overwrite, and 25 for the long names.
        std::erase_if(sent, [](const std::string &b) { return b != "03" && b != "61" && b != "25"; });
        EXPECT_EQ(sent, c.Expected);
    }
}

TEST_F(MainTransferCommands, PluSendCancelledSendsNothing)
{
    Open("ECR 707T/707TF", false, 18);
    ForbidLink();
    Show(3);
    // The mode question answers cancel: the hook is asked once, no link opens and no message is
    // shown.
    pluModeOk = false;
    ScriptedMessages messages;
    form->Transfers().OdeslatButtonClick();
    EXPECT_EQ(pluModeAsked, 1);
    EXPECT_EQ(linkOpened, 0);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(MainTransferCommands, ReceivingAReportTakesItsEmptyCompanionFirst)
{
    Open("ECR 702T/702TF", false, 23);
    StartRegister("receive-74", 18, 19);
    form->GetSoubor(3)->ClearRows();
    // Cleared first, so the check below shows that the receive set it.
    form->OpenSet()->Modified = false;
    Show(74);
    ScriptedMessages messages;
    form->Transfers().NacistButtonClick();
    // Requests stops the register before reading the capture.
    std::vector<std::string> requested = Requests();
    ASSERT_GE(requested.size(), 2u);
    // File 3 (read as 03h) before the report 74.
    const auto plu = std::find(requested.begin(), requested.end(), "03");
    const auto report = std::find(requested.begin(), requested.end(), "74");
    ASSERT_NE(plu, requested.end());
    ASSERT_NE(report, requested.end());
    // File 3 must be asked for before the report 74, comparing positions in the request order.
    EXPECT_LT(plu, report);
    EXPECT_TRUE(form->OpenSet()->Modified);
    EXPECT_EQ(form->OpenSet()->ModelVariant, 23) << "no model code without the keyboard";
}

// A receive into the shown table: the grid shows the rows that came with the empty row below
// them, and the table's commands follow the rows.
TEST_F(MainTransferCommands, AReceiveIntoTheShownTableShowsItsRowsInTheGridAndTheCommandsFollow)
{
    Open("ECR 702T/702TF", false, 23);
    StartRegister("receive-shown", 18, 19);
    TSoubor &plu = *form->GetSoubor(3);
    plu.ClearRows();
    plu.AddRow(-1, "1|101|CAJ|");
    plu.AddRow(-1, "2|102|KAVA|");
    plu.AddRow(-1, "3|103|PIVO|");
    Show(3);
    ScriptedMessages messages;
    // The mode question answers with overwrite, as in the overwrite case above.
    pluUpdate = false;
    form->Transfers().OdeslatButtonClick();
    ASSERT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    // With the table emptied and shown again, only the empty row is in the grid, and with no
    // records the remove command is off.
    plu.ClearRows();
    form->ShowFile();
    const auto *grid = form->findChild<QTableView *>(QStringLiteral("DataGrid"));
    ASSERT_NE(grid, nullptr);
    QAction *remove = form->findChild<QAction *>(QStringLiteral("OdebratMenu"));
    ASSERT_EQ(grid->verticalHeader()->count(), 1) << "the empty row alone";
    ASSERT_FALSE(remove->isEnabled());

    form->Transfers().NacistButtonClick();
    ASSERT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    ASSERT_EQ(plu.RowCount(), 3);
    EXPECT_EQ(grid->verticalHeader()->count(), 4) << "three records and the empty row";
    // The grid's first column shows 103, the second cell of the third row sent, so the
    // record-number cell is not shown there.
    EXPECT_EQ(grid->model()->index(2, 0).data().toString(), QStringLiteral("103"));
    EXPECT_TRUE(remove->isEnabled());
}

TEST_F(MainTransferCommands, ReceivingTheKeyboardAdoptsTheRegistersModelVariant)
{
    Open("ECR 702T/702TF", false, 23);
    StartRegister("receive-15", 18, 19);
    Show(15);
    ScriptedMessages messages;
    form->Transfers().NacistButtonClick();
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    std::vector<std::string> requested = Requests();
    // Keeps only 15, 08 and 40; other files the receive asks for do not matter here.
    std::erase_if(requested, [](const std::string &b) { return b != "15" && b != "08" && b != "40"; });
    // The keyboard's model enquiry, the keyboard, then tenders and kitchen messages.
    EXPECT_EQ(requested, (std::vector<std::string>{"15", "15", "08", "40"}));
    // The register reports 18, the code it was started with.
    EXPECT_EQ(form->KomDialog()->Results().ModelCode, 18);
    EXPECT_EQ(form->OpenSet()->ModelVariant, 22) << "702T keeps the register's 18 as 22";
    EXPECT_FALSE(form->IsCommBusy());
}

TEST_F(MainTransferCommands, ResetsOfAFiscalSetSkipTheFinancialDay)
{
    Open("ECR 707T/707TF", true, 19);
    StartRegister("reset-fiscal", 18, 19);
    ScriptedMessages messages;
    // Tag -2 is the Res2Button's tag, as the reset pages test shows.
    form->Transfers().Res1ButtonClick(-2);
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    std::vector<std::string> requested = Requests();
    const std::vector<std::string> expected{"49", "4A", "4B", "4C", "4D", "4E", "4F",
                                            "50", "51", "52", "53", "54", "55"};
    // Keeps the file bytes from 45 to 57. Two upper-case hex digits compare by their value here,
    // since digits sort before A–F: "4A" lies between "45" and "57". The fiscal run asks 49 to 55
    // and leaves out 45 to 48, 56 and 57.
    std::erase_if(requested, [](const std::string &b) { return b < "45" || b > "57"; });
    EXPECT_EQ(requested, expected);
}

TEST_F(MainTransferCommands, RefusalsSendNothing)
{
    // Each case prepares the window and then runs a command that must refuse. The link stays
    // unopened, the expected message is asked, and the busy flag stays as Prepare left it.
    struct Case {
        const char *Name;
        std::function<void(MainTransferCommands &)> Prepare;
        std::function<void(TMainForm &)> Command;
        int MessageId;
    };
    const Case cases[] = {
        {"busy: send current",
         [](MainTransferCommands &t) {
             t.Show(6);
             t.form->SetCommBusy(true);
         },
         [](TMainForm &f) { f.Transfers().OdeslatButtonClick(); }, 103},
        {"busy: receive all", [](MainTransferCommands &t) { t.form->SetCommBusy(true); },
         [](TMainForm &f) { f.Transfers().ReceiveTables(0); }, 104},
        {"no connection: send current",
         [](MainTransferCommands &t) {
             // An empty connection list and an index past the list are both refused with 1945.
             t.Show(6);
             t.form->Nastaveni().Connections.clear();
         },
         [](TMainForm &f) { f.Transfers().OdeslatButtonClick(); }, 1945},
        {"no connection: receive current",
         [](MainTransferCommands &t) {
             t.Show(6);
             // The index 5 points past the connections.
             t.form->Nastaveni().Current = 5;
         },
         [](TMainForm &f) { f.Transfers().NacistButtonClick(); }, 1945},
        {"missing right: resets",
         [](MainTransferCommands &t) { t.form->Users().Current.Rights = "XXXXX-XX"; },
         [](TMainForm &f) { f.Transfers().Res1ButtonClick(-1); }, 759},
        {"missing right: network initialisation",
         [](MainTransferCommands &t) { t.form->Users().Current.Rights = "XXXXX-XX"; },
         [](TMainForm &f) { f.Transfers().F21InitButtonClick(); }, 759},
        {"busy: network initialisation", [](MainTransferCommands &t) { t.form->SetCommBusy(true); },
         [](TMainForm &f) { f.Transfers().F21InitButtonClick(); }, 103},
        {"denied file: send current",
         [](MainTransferCommands &t) {
             t.Show(6);
             // Denying file 6 refuses the send of the shown table with 759, the same message as a
             // missing right.
             t.form->Users().Current.DeniedFiles = "[06]";
         },
         [](TMainForm &f) { f.Transfers().OdeslatButtonClick(); }, 759},
        {"number not filled: send all stops before anything",
         [](MainTransferCommands &t) {
             // A clerk number of 1.2.3 fails the table check, so send all stops with 90 before any
             // link opens.
             TSoubor *clerks = t.form->GetSoubor(6);
             clerks->AddRow(-1, "").SetCell(0, "1.2.3");
         },
         [](TMainForm &f) { f.Transfers().SendTables(1); }, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Open("ECR 707T/707TF", false, 18);
        ForbidLink();
        c.Prepare(*this);
        // The flag as Prepare left it; it is true only in the busy cases.
        const bool busy = form->IsCommBusy();
        ScriptedMessages messages;
        c.Command(*form);
        EXPECT_EQ(linkOpened, 0);
        EXPECT_TRUE(Asked(messages, c.MessageId));
        EXPECT_EQ(form->IsCommBusy(), busy) << "the flag is left as it was";
    }
}

void Type(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        // Sends each character as a key press with key code 0 and the character as text, so the
        // edit's key filter decides what is kept.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}
void Backspace(QLineEdit *edit)
{
    // A real key press, so the edit's filter handles the deletion as typed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

// Fills the add-PLU form once it is shown and presses Send.
void AnswerPridatPLU(const QString &number, const QString &third, const QString &name = QStringLiteral("Bread"))
{
    // A zero timer fires once the event loop turns, which is inside the modal dialog's own loop,
    // so the form is found as the active modal widget. With no such form it does nothing.
    QTimer::singleShot(0, [number, third, name] {
        auto *form = qobject_cast<TPridatPLUDialog *>(QApplication::activeModalWidget());
        if (form == nullptr)
            return;
        // Edit 0 is the number, 1 the name and 2 the third field.
        form->Edits[0]->setText(number);
        form->Edits[1]->setText(name);
        form->Edits[2]->setText(third);
        form->OdeslatButton->click();
    });
}

TEST_F(MainTransferCommands, AddedPluGoesToTheRegisterInUpdateModeUnlessItFailsTheTableCheck)
{
    Open("ECR 707T/707TF", false, 18);
    StartRegister("add-plu", 18, 19);
    Show(3);
    ScriptedMessages messages;
    messages.answers.push_back(QMessageBox::No); // the read-back question
    AnswerPridatPLU(QStringLiteral("42"), QStringLiteral("0"));
    form->Transfers().PridatPLUButtonClick();
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    // The one-row copy holds the form's entry, with the number in cell 1 and the name in cell 2.
    TSoubor *newPlu = form->OpenSet()->NamedCopy(TSoubory::CopyNewPlu);
    ASSERT_EQ(newPlu->RowCount(), 1);
    EXPECT_EQ(newPlu->Row(0).GetCell(1), "42");
    EXPECT_EQ(newPlu->Row(0).GetCell(2), "Bread");
    EXPECT_TRUE(Asked(messages, 101));

    // A number the register cannot take stays in the form's row and is not sent.
    messages.asked.clear();
    AnswerPridatPLU(QStringLiteral("43"), QStringLiteral("1.2.3"));
    form->Transfers().PridatPLUButtonClick();
    // The bad third field lands in cell 3 of the copy; a single warning and no read-back question
    // show that nothing was sent.
    EXPECT_EQ(newPlu->Row(0).GetCell(3), "1.2.3");
    EXPECT_FALSE(Asked(messages, 101));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);

    // Nor does a name holding the data file's field separator.
    messages.asked.clear();
    AnswerPridatPLU(QStringLiteral("44"), QStringLiteral("0"), QStringLiteral("Bread|Rolls"));
    form->Transfers().PridatPLUButtonClick();
    EXPECT_FALSE(Asked(messages, 101));
    ASSERT_EQ(messages.asked.size(), 1u);
    // The one message names the separator.
    EXPECT_TRUE(messages.asked[0].text.contains(QLatin1Char('|')));

    std::vector<std::string> requested = Requests();
    // Of the three attempts only the first reached the register as a PLU request.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), "03"), 1) << "one PLU update only";
}

TEST(PridatPLUDialog, KeyFiltersPriceTextInitAndTheMissingNumber)
{
    TPridatPLUDialog form;
    form.show();
    // Edit 0 keeps digits only: 1a2-3 becomes 123.
    Type(form.Edits[0], QStringLiteral("1a2-3"));
    EXPECT_EQ(form.Edits[0]->text(), QStringLiteral("123"));
    Type(form.Edits[1], QStringLiteral("Pivo 12|"));
    EXPECT_EQ(form.Edits[1]->text(), QStringLiteral("Pivo 12|")) << "the name takes any text";
    // Edit 14 keeps the minus and digits and turns the comma into a point: -1x2,5 becomes -12.5.
    Type(form.Edits[14], QStringLiteral("-1x2,5"));
    EXPECT_EQ(form.Edits[14]->text(), QStringLiteral("-12.5"));
    Backspace(form.Edits[14]);
    EXPECT_EQ(form.Edits[14]->text(), QStringLiteral("-12."));

    // PriceText pads to three decimals and cuts longer ones instead of rounding: 12.3456 gives
    // 12.345, and "0." gives 0.000.
    const std::pair<const char *, const char *> prices[] = {
        {"12", "12.000"}, {"12.3456", "12.345"}, {"-3", "-3.000"}, {"1.5", "1.500"}, {"0.", "0.000"}};
    for (const auto &[typed, expected] : prices)
        EXPECT_EQ(TPridatPLUDialog::PriceText(typed), expected) << typed;

    // Init resets the number and edit 13 to 0, empties the name, and the price text reads 0.000.
    form.InitButtonClick();
    EXPECT_EQ(form.Edits[0]->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.Edits[1]->text().isEmpty());
    EXPECT_EQ(form.Edits[13]->text(), QStringLiteral("0"));
    EXPECT_EQ(form.PriceText(), "0.000");

    ScriptedMessages messages;
    // With PLU 0 the send shows message 410 and the dialog is not accepted (result 0); after
    // number 7 it accepts.
    form.OdeslatButtonClick(); // PLU 0
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(410)));
    EXPECT_EQ(form.result(), 0);
    form.Edits[0]->setText(QStringLiteral("7"));
    form.OdeslatButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The update mode is chosen when the dialog opens, so Enter sends; the choice gives the mode.
TEST(OdeslPLUDialog, UpdateIsPreselectedForEnterAndTheChoiceGivesTheMode)
{
    for (bool update : {false, true}) {
        TOdeslPLUDialog form;
        // Overwrite is left chosen from a send before, so the test shows that PrepareForSend
        // switches back to update.
        form.PrepsatRadio->click(); // the choice of the send before
        form.PrepareForSend();
        EXPECT_FALSE(form.PrepsatRadio->isChecked());
        EXPECT_TRUE(form.AktualRadio->isChecked());
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_TRUE(form.UpdateMode());
        // The update-all choice and its label stay hidden for this send.
        EXPECT_TRUE(form.AktualVseRadio->isHidden());
        EXPECT_TRUE(form.AktualVseLabel->isHidden());
        (update ? form.AktualRadio : form.PrepsatRadio)->click();
        EXPECT_TRUE(form.OKButton->isEnabled());
        EXPECT_EQ(form.UpdateMode(), update);
    }
    TOdeslPLUDialog form;
    form.PrepareForSend();
    form.AktualRadio->click();
    form.PrepsatRadio->click();
    EXPECT_FALSE(form.UpdateMode()) << "the radios stay exclusive after the reset";

    // Enter on the opened dialog sends in the update mode.
    TOdeslPLUDialog shown;
    shown.PrepareForSend();
    shown.show();
    QApplication::setActiveWindow(&shown);
    // Return goes to the focused widget, or to the dialog when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown, Qt::Key_Return);
    EXPECT_EQ(shown.result(), QDialog::Accepted);
    EXPECT_TRUE(shown.UpdateMode());
}

} // namespace

namespace {

TEST(ResetPages, ButtonsStackedForFiscalAndNonFiscalSets)
{
    struct Case {
        const char *Model;
        bool Fiscal;
        std::vector<std::pair<const char *, int>> FirstPage; // visible buttons and their tops
        std::vector<const char *> HiddenOnSecond;
    };
    const Case cases[] = {
        {"ECR 707T/707TF", false,
         {{"Res1Button", 8}, {"Res11Button", 41}, {"Res12Button", 74}, {"Res13Button", 107}, {"Res14Button", 140}},
         {}},
        {"ECR 707T/707TF", true, {{"Res11Button", 8}, {"Res13Button", 41}}, {"Res21Button"}},
        {"ECR 21T", false,
         {{"Res1Button", 8}, {"Res11Button", 41}, {"Res12Button", 74}, {"Res13Button", 107}, {"Res14Button", 140}},
         {"Res2Button", "Res214Button"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Model << " fiscal " << c.Fiscal);
        std::vector<std::pair<std::string, int>> first;
        std::vector<std::string> hidden;
        // The tags place each button: -1, 0 to 2 and 17 are the first page, every other tag the
        // second.
        for (const ResetButtonPlace &p : ResetButtonPlaces(c.Model, c.Fiscal, 25)) {
            // Only visible buttons of the first page and hidden buttons of the second page are
            // collected.
            const bool firstPage = p.Tag == -1 || (p.Tag >= 0 && p.Tag <= 2) || p.Tag == 17;
            if (firstPage && p.Visible)
                first.emplace_back(p.Name, p.Top);
            if (!firstPage && !p.Visible)
                hidden.push_back(p.Name);
        }
        std::vector<std::pair<std::string, int>> expectedFirst(c.FirstPage.begin(), c.FirstPage.end());
        EXPECT_EQ(first, expectedFirst);
        EXPECT_EQ(hidden, std::vector<std::string>(c.HiddenOnSecond.begin(), c.HiddenOnSecond.end()));
    }
}

TEST(ResetPages, ButtonSendsItsTag)
{
    std::vector<int> sent;
    QWidget host;
    // The last argument supplies the set; returning nullptr places the buttons with no set behind
    // them.
    ResetPages pages(&host, [&sent](int tag) { sent.push_back(tag); }, [] { return nullptr; });
    for (const char *name : {"Res1Button", "Res13Button", "Res14Button", "Res2Button", "Res21Button", "Res214Button"})
        pages.Button(name)->click();
    // Each click passes on the button's own tag, so Res14 gives 17 and Res214 gives 16 whatever
    // their places.
    EXPECT_EQ(sent, (std::vector<int>{-1, 2, 17, -2, 3, 16}));
}

} // namespace

namespace {

// The reset pages of a non-fiscal and a fiscal set, saved for a look by eye (build/screenshots).
TEST(ResetPages, ScreenshotsOfBothPagesFilledFromTheSet)
{
    LanguageScope language(27000);
    // Visible first-page buttons stack 33 apart from a top of 8. The fiscal set hides Res1, Res12
    // and Res14, so Res13 moves up from 107 to 41.
    for (bool fiscal : {false, true}) {
        auto set = MakeSet("ECR 707T/707TF", fiscal, 18);
        QWidget host;
        host.resize(420, 520);
        // The getter returns the set, so the button texts come from its reset commands.
        ResetPages pages(&host, [](int) {}, [&set] { return set.get(); });
        pages.Res1Panel->setGeometry(0, 0, 420, 200);
        pages.Res2Panel->setGeometry(0, 200, 420, 320);
        host.show();
        QApplication::processEvents();
        EXPECT_EQ(pages.Button("Res1Button")->isVisible(), !fiscal);
        EXPECT_EQ(pages.Button("Res21Button")->isVisible(), !fiscal);
        // Res11's text is the name of the set's first reset command.
        EXPECT_EQ(platform::FromQ(pages.Button("Res11Button")->text()), set->ResetCommand(0)->Name);
        EXPECT_EQ(pages.Button("Res13Button")->y(), fiscal ? 41 : 107);
        const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(folder + (fiscal ? QStringLiteral("/resets-fiscal.png")
                                                       : QStringLiteral("/resets.png"))));
    }
}

} // namespace

namespace {

// The requests the register received (rx frames of kind "request"), as their hex text.
std::vector<std::string> RequestFrames(const std::string &capturePath)
{
    // Reads the capture one JSON line at a time, and a last line without a newline is still read.
    // For each rx request line, hex + 8 skips the 8 characters of the key with its quotes, and the
    // value runs up to the next quote.
    std::vector<std::string> frames;
    const std::string capture = testing_env::ReadFile(capturePath);
    size_t line = 0;
    while (line < capture.size()) {
        size_t end = capture.find('\n', line);
        if (end == std::string::npos)
            end = capture.size();
        const std::string text = capture.substr(line, end - line);
        line = end + 1;
        if (text.find("\"dir\": \"rx\"") == std::string::npos ||
            text.find("\"kind\": \"request\"") == std::string::npos)
            continue;
        const size_t hex = text.find("\"hex\": \"");
        if (hex != std::string::npos)
            frames.push_back(text.substr(hex + 8, text.find('"', hex + 8) - hex - 8));
    }
    return frames;
}

// The frames of one kind the register received (rx), as their hex text.
std::vector<std::string> ReceivedFrames(const std::string &capturePath, const std::string &kind)
{
    std::vector<std::string> frames;
    const std::string capture = testing_env::ReadFile(capturePath);
    // Matching the whole key and value pair, quotes included, keeps one kind from matching inside
    // a longer kind name.
    const std::string kindText = "\"kind\": \"" + kind + "\"";
    size_t line = 0;
    while (line < capture.size()) {
        size_t end = capture.find('\n', line);
        if (end == std::string::npos)
            end = capture.size();
        const std::string text = capture.substr(line, end - line);
        line = end + 1;
        if (text.find("\"dir\": \"rx\"") == std::string::npos || text.find(kindText) == std::string::npos)
            continue;
        const size_t hex = text.find("\"hex\": \"");
        if (hex != std::string::npos)
            frames.push_back(text.substr(hex + 8, text.find('"', hex + 8) - hex - 8));
    }
    return frames;
}

// The program is done with a send once the end of the file has left it; the register reads that
// frame a moment later. Waits (up to timeoutMs) until the register has logged a received frame of
// the kind, so that stopping it does not cut the frame off under a loaded machine.
bool WaitForReceivedFrame(const std::string &capturePath, const std::string &kind, int timeoutMs = 10000)
{
    // Polls every 10 ms, reading the whole capture again each time.
    QElapsedTimer clock;
    clock.start();
    while (ReceivedFrames(capturePath, kind).empty()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Runs `action` once, from the window messages that the transfer window pumps, as soon as the
// transfer itself runs (the window shown is not enough: the transfer starts on its own timer).
class DuringTransfer {
public:
    DuringTransfer(TKomDialog &dialog, std::function<void()> action)
    {
        // Every 5 ms the lambda checks the dialog. The first tick that finds it busy runs action
        // and stops the timer, and Ran keeps an already queued tick from running the action twice.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &dialog, action = std::move(action)] {
            if (Ran || !dialog.IsBusy())
                return;
            Ran = true;
            m_timer.stop();
            action();
        });
        m_timer.start();
    }
    bool Ran = false;

private:
    // The timer lives in the object, so its ticks end when the object is destroyed.
    QTimer m_timer;
};

TEST_F(MainTransferCommands, TheNetworkInitialisationSendsResetEighteen)
{
    struct Case {
        bool Fiscal;
        int Variant;
        const char *Frame;
    };
    // Both the non-fiscal and the fiscal set send exactly one request, each its own frame, with no
    // message. The register's reset log must then name reset 18.
    for (const Case &c : {Case{false, 18, "D0 00 57 87 D9"}, Case{true, 19, "D3 00 57 84 D6"}}) {
        SCOPED_TRACE(c.Frame);
        Open("ECR 707T/707TF", c.Fiscal, c.Variant);
        StartRegister(c.Fiscal ? "init-fiscal" : "init", 18, 19);
        ScriptedMessages messages;
        form->Transfers().F21InitButtonClick();
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
        EXPECT_TRUE(form->KomDialog()->Results().Finished);
        EXPECT_FALSE(form->IsCommBusy());
        sim->Stop();
        EXPECT_EQ(RequestFrames(dir + "/capture.jsonl"), std::vector<std::string>{c.Frame});
        EXPECT_NE(testing_env::ReadFile(dir + "/resets.log").find("reset 18"), std::string::npos);
    }
}

TEST_F(MainTransferCommands, CommandsWhileATransferRunsAreRefusedAndTheRegisterSeesNoSecondRequest)
{
    Open("ECR 707T/707TF", false, 18);
    // Every byte the register sends comes 60 ms after the one before: the answers take a while.
    StartRegister("busy", 18, 19, {"--piece-bytes", "1", "--piece-delay", "60"});
    TSoubor *clerks = form->GetSoubor(6);
    clerks->ClearRows();
    // One clerk row, so the first send has a record to carry.
    clerks->AddRow(-1, "").SetCell(0, "1");
    Show(6);
    struct Command {
        const char *Name;
        std::function<void(TMainForm &)> Run;
    };
    const Command commands[] = {
        {"send current", [](TMainForm &f) { f.Transfers().OdeslatButtonClick(); }},
        {"receive current", [](TMainForm &f) { f.Transfers().NacistButtonClick(); }},
        {"send all", [](TMainForm &f) { f.Transfers().SendTables(0); }},
        {"receive all", [](TMainForm &f) { f.Transfers().ReceiveTables(0); }},
        {"reset", [](TMainForm &f) { f.Transfers().Res1ButtonClick(0); }},
    };
    ScriptedMessages messages;
    std::vector<std::string> during;
    // Runs every command once inside the first send. Each must leave both busy flags set and show
    // exactly one box; otherwise its entry notes what differed.
    DuringTransfer second(*form->KomDialog(), [&] {
        for (const Command &c : commands) {
            const size_t before = messages.asked.size();
            c.Run(*form);
            // Still the first transfer's window, still busy, and one information box.
            const bool stillBusy = form->KomDialog()->IsBusy() && form->IsCommBusy();
            during.push_back(std::string(c.Name) + (stillBusy ? "" : " (not busy)") +
                             (messages.asked.size() == before + 1 ? "" : " (boxes: " +
                              std::to_string(messages.asked.size() - before) + ")"));
        }
    });
    form->Transfers().OdeslatButtonClick();
    ASSERT_TRUE(second.Ran) << "the transfer ended before the commands came";
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    EXPECT_TRUE(form->KomDialog()->Results().Finished);
    EXPECT_FALSE(form->IsCommBusy());
    // Plain names only, so every command was refused while the send stayed busy.
    EXPECT_EQ(during, (std::vector<std::string>{"send current", "receive current", "send all", "receive all", "reset"}));
    ASSERT_EQ(messages.asked.size(), std::size(commands));
    // The busy text is messages 103 and 104 joined by a blank line.
    const QString busyText = platform::ToQ(LoadLangString(103) + "\n\n" + LoadLangString(104));
    for (const auto &request : messages.asked) {
        EXPECT_EQ(request.icon, QMessageBox::Information);
        EXPECT_EQ(request.text, busyText);
    }
    EXPECT_EQ(pluModeAsked, 1) << "send all asks for the PLU mode before its busy test";

    // The register saw the one request of the first send and nothing after it.
    const std::vector<std::string> requests = [this] {
        // Stopped before reading, so the capture holds every frame.
        sim->Stop();
        return RequestFrames(dir + "/capture.jsonl");
    }();
    ASSERT_EQ(requests.size(), 1u) << testing::PrintToString(requests);
    // Only file 06, the shown clerk table, was requested.
    EXPECT_EQ(RequestedFileBytes(dir + "/capture.jsonl"), std::vector<std::string>{"06"});
}

} // namespace

namespace {

// The transfer window over the main window while it sends the PLU table, saved for a look by
// eye (build/screenshots/transfer-plu.png). The dialog is drawn where Qt puts a dialog, centred
// over its parent.
TEST_F(MainTransferCommands, ScreenshotOfTheTransferRunningOverThePluTable)
{
    Open("ECR 707T/707TF", false, 18);
    // The grab of a busy window may take longer than the register's 300 ms under a loaded machine.
    StartRegister("screenshot", 18, 19, {"--piece-bytes", "1", "--piece-delay", "25", "--idle-drop-ms", "3000"});
    TSoubor *plu = form->GetSoubor(3);
    plu->ClearRows();
    const char *names[] = {"ROHL\xCDK", "CHL\xC9"
                                        "B",
                           "M\xC1SLO", "ML\xC9KO 1l", "JOGURT", "SYR EIDAM", "PIVO 10", "K\xC1VA"};
    // Eight rows, each with a number, a PLU from 1001 up and a name.
    for (int r = 0; r < 8; ++r) {
        TRadek &row = plu->AddRow(-1, "");
        row.SetCell(0, std::to_string(r + 1));
        row.SetCell(1, std::to_string(1001 + r));
        row.SetCell(2, names[r]);
    }
    // All rights in the tree, so selecting the PLU node shows the table.
    form->SetFileTreeUser(AllRights());
    form->resize(1220, 620);
    form->BuildFileTree();
    form->show();
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    tree->expandItem(form->FileTree().Group1Node());
    tree->setCurrentItem(form->FileTree().PluNode());
    QApplication::processEvents();
    ASSERT_EQ(form->ShownFile(), plu);

    TKomDialog &dialog = *form->KomDialog();
    QImage shot;
    int recordsShown = 0;
    QTimer poll;
    poll.setInterval(5);
    // Polls every 5 ms during the send and takes one shot, once the second bar has reached 4
    // records.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A transfer that failed opens its error list; close it, so that the test reports the
        // errors below instead of waiting for a hand that never comes.
        if (auto *errors = dynamic_cast<TChybyDialog *>(QApplication::activeModalWidget()))
            errors->reject();
        // Half-way through the rows: both bars and both lines say something.
        if (!shot.isNull() || !dialog.IsBusy() || dialog.ProgressBar2->value() < 4)
            return;
        // The count at the moment of the shot, checked below as at least 4.
        recordsShown = dialog.ProgressBar2->value();
        shot = form->grab().toImage();
        const QImage window = dialog.grab().toImage();
        QPainter painter(&shot);
        painter.drawImage((shot.width() - window.width()) / 2, (shot.height() - window.height()) / 2, window);
    });
    poll.start();
    ScriptedMessages messages;
    messages.answers.push_back(QMessageBox::No); // the read-back question
    form->Transfers().OdeslatButtonClick();
    // The send has run its course when the call returns, as the results read right after show.
    poll.stop();
    EXPECT_EQ(dialog.Results().ErrorCount, 0) << dialog.Results().ErrorText;
    ASSERT_FALSE(shot.isNull()) << "the transfer ended before half its rows";
    EXPECT_GE(recordsShown, 4);
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/transfer-plu.png")));
}

} // namespace

namespace {

TEST_F(MainTransferCommands, ThePluOfTheCurrentRowGoesAloneInUpdateMode)
{
    Open("ECR 707T/707TF", false, 18);
    StartRegister("plu-row", 18, 19);
    TSoubor &plu = *form->GetSoubor(3);
    // Two rows; the current index below picks row 1, which holds PLU 42 and the name Bread.
    plu.AddRow(-1, "").SetCell(1, "41");
    TRadek &chosen = plu.AddRow(-1, "");
    chosen.SetCell(1, "42");
    chosen.SetCell(2, "Bread");
    Show(3);
    form->ShowFile();
    // Row 1, column 1 of the grid, which makes the second row current.
    form->DataGrid()->setCurrentIndex(form->DataGrid()->model()->index(1, 1)); // the second row
    ScriptedMessages messages;
    form->Transfers().OdeslatPLUButtonClick();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    EXPECT_FALSE(form->IsCommBusy());
    TSoubor *newPlu = form->OpenSet()->NamedCopy(TSoubory::CopyNewPlu);
    ASSERT_EQ(newPlu->RowCount(), 1);
    // The copy numbers its single row 1 whatever the chosen row's place. Every other column equals
    // the chosen row.
    EXPECT_EQ(newPlu->Row(0).GetCell(0), "1");
    for (int i = 1; i < plu.ColumnCount(); ++i)
        EXPECT_EQ(newPlu->Row(0).GetCell(i), chosen.GetCell(i)) << "column " << i;
    EXPECT_TRUE(WaitForReceivedFrame(dir + "/capture.jsonl", "eof")) << "the register never read the end of the file";
    sim->Stop();
    // Exactly one request reached the register, in update mode.
    EXPECT_EQ(RequestFrames(dir + "/capture.jsonl"), std::vector<std::string>{"D0 00 03 D3 2D"});

    // What the register got: one record, numbered 1, holding the row's PLU 42 "Bread", then
    // the end of the file.
    const std::vector<std::string> records = ReceivedFrames(dir + "/capture.jsonl", "record");
    // One record of 47 bytes.
    ASSERT_EQ(records.size(), 1u);
    const QByteArray record = QByteArray::fromHex(QByteArray::fromStdString(records[0]));
    ASSERT_EQ(record.size(), 47);
    EXPECT_EQ(records[0], "01 00 00 00 00 00 00 00 42 42 72 65 61 64 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                          "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 33 3F"); // XOR and negated sum
    // A single end-of-file frame follows the record.
    EXPECT_EQ(ReceivedFrames(dir + "/capture.jsonl", "eof"), std::vector<std::string>{"FF FF 00 02"});
}

// While the PLU table is being received, the one-row send says that the computer is busy with
// the register and to repeat the command in a moment, and the register sees no second request.
TEST_F(MainTransferCommands, ThePluOfTheCurrentRowWaitsForARunningReceive)
{
    Open("ECR 707T/707TF", false, 18);
    // Every byte the register sends comes 60 ms after the one before: the receive takes a while.
    StartRegister("plu-row-busy", 18, 19, {"--piece-bytes", "1", "--piece-delay", "60"});
    TSoubor &plu = *form->GetSoubor(3);
    plu.AddRow(-1, "").SetCell(1, "42");
    Show(3);
    form->ShowFile();
    form->DataGrid()->setCurrentIndex(form->DataGrid()->model()->index(0, 1));
    ScriptedMessages messages;
    std::vector<widgets::MessageRequest> during;
    bool busyAfter = false;
    // Runs inside the running receive and keeps only the messages the one-row send added.
    DuringTransfer second(*form->KomDialog(), [&] {
        const size_t before = messages.asked.size();
        form->Transfers().OdeslatPLUButtonClick();
        during.assign(messages.asked.begin() + static_cast<std::ptrdiff_t>(before), messages.asked.end());
        // Checked right after the refusal, while the receive still runs.
        busyAfter = form->IsCommBusy() && form->KomDialog()->IsBusy();
    });
    const TSoubor &copy = *form->OpenSet()->NamedCopy(TSoubory::CopyNewPlu);
    const auto copyText = [&copy] {
        std::string text;
        for (int r = 0; r < copy.RowCount(); ++r)
            text += copy.Row(r).GetText() + "\n";
        return text;
    };
    // The copy's text before the receive, to show that the refused send left it unfilled.
    const std::string copyBefore = copyText();
    form->Transfers().NacistButtonClick();
    ASSERT_TRUE(second.Ran) << "the receive ended before the send came";
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].text, platform::ToQ(LoadLangString(103) + "\n\n" + LoadLangString(104)));
    EXPECT_EQ(during[0].icon, QMessageBox::Information);
    EXPECT_EQ(during[0].title, platform::ToQ(TMainForm::MainTitle()));
    EXPECT_TRUE(busyAfter) << "the receive must go on undisturbed";
    EXPECT_EQ(copyText(), copyBefore) << "the one-row copy is not filled";
    sim->Stop();
    const std::vector<std::string> requests = RequestFrames(dir + "/capture.jsonl");
    ASSERT_FALSE(requests.empty());
    // Every request must start with D9, which the failure message calls reads.
    for (const std::string &request : requests)
        EXPECT_TRUE(request.starts_with("D9 ")) << "only reads: " << testing::PrintToString(requests);
    EXPECT_TRUE(ReceivedFrames(dir + "/capture.jsonl", "record").empty()) << "nothing was sent";
}

TEST_F(MainTransferCommands, ThePluOfTheCurrentRowIsRefusedWithoutRightIdleLinkOrValidCells)
{
    struct Case {
        const char *Name;
        std::function<void(MainTransferCommands &)> Prepare;
        int MessageId; // 0: a warning of the table check
    };
    const Case cases[] = {
        {"file 3 denied", [](MainTransferCommands &t) { t.form->Users().Current.DeniedFiles = "[03]"; }, 759},
        {"transfer running", [](MainTransferCommands &t) { t.form->SetCommBusy(true); }, 103},
        {"invalid cell", [](MainTransferCommands &t) { t.form->GetSoubor(3)->Row(0).SetCell(3, "1.2.3"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Open("ECR 707T/707TF", false, 18);
        ForbidLink();
        // Each case gets one row with PLU 42, made current before Prepare, so the refusal comes
        // from the case alone.
        form->GetSoubor(3)->AddRow(-1, "").SetCell(1, "42");
        Show(3);
        form->ShowFile();
        form->DataGrid()->setCurrentIndex(form->DataGrid()->model()->index(0, 1));
        c.Prepare(*this);
        const bool busy = form->IsCommBusy();
        ScriptedMessages messages;
        form->Transfers().OdeslatPLUButtonClick();
        EXPECT_EQ(linkOpened, 0);
        ASSERT_EQ(messages.asked.size(), 1u);
        // A warning icon stands for the table check, which has no fixed message id here.
        if (c.MessageId != 0)
            EXPECT_TRUE(Asked(messages, c.MessageId));
        else
            EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(form->IsCommBusy(), busy);
    }
}

} // namespace
