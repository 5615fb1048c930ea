// Every command that replaces or changes the open set leaves it to be saved: the model
// conversions, the CLOVER import, the imports into a table, the default data and a receive
// from the register. New, Open and Exit then ask the save question, in the main window
// offscreen with its message boxes answered from a script.

#include "keyboardforms/TModelDialog.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/LoggedInUser.h"
#include "model/conversion/ModelConversion.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/SingleFileExport.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test here gets a fresh window built by OpenWindow, with scripted answers for message boxes
// and file dialogs. A register simulator is added only when StartRegister is called. The settings
// ini is deleted before and after each test, so nothing stored by one case reaches the next.
class SetChangingCommands : public ::testing::Test {
protected:
    // The language is held for the whole test, so LoadLangString(72) in SaveQuestions reads the
    // same texts the window shows.
    LanguageScope m_language{27000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override
    {
        form.reset();
        sim.reset();
        // The ini is removed only after the window and the simulator are destroyed, so nothing
        // either writes while going is left behind.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // A window with a saved, unmodified set of model open; dialogs are accepted (the model
    // dialogs pick their first row).
    void OpenWindow(const std::string &model)
    {
        form = std::make_unique<TMainForm>();
        form->Users().Current = UserWithAllRights();
        form->SetFileTreeUser({[](int) { return true; }, [](int, int) { return true; }});
        // No dialog is ever shown: every one returns Accepted at once. A TModelDialog first
        // selects row 0, and a TNovyDialog first sets its flash list to row 6.
        form->SetDialogRunnerForTesting([](QDialog &dialog) {
            if (auto *models = dynamic_cast<TModelDialog *>(&dialog))
                models->SelectRow(0);
            if (auto *novy = qobject_cast<TNovyDialog *>(&dialog))
                novy->PoklListViewFlash()->setCurrentRow(6);
            return int(QDialog::Accepted);
        });
        auto set = FileCommands::BuildNewSet(model, false, {});
        // Rows go into file 14 only when the model has that file and it is still empty, so a model
        // that already brings rows keeps them.
        if (TSoubor *clock = set->GetSoubor(14); clock != nullptr && clock->RowCount() == 0) {
            clock->AddRow(-1, "1|000000|");
            clock->AddRow(-1, "2|000000|");
        }
        set->FileName = Path("open.zfd");
        // The set is saved and then marked unmodified, so the window starts with a set that
        // matches its file. Each case must therefore set Modified by itself. The CLOVER case
        // relies on this FileName to tell that a new set replaced it.
        ZefaDataFile::Save(*set, set->FileName);
        set->Modified = false;
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
    }
    void Show(int fileNumber)
    {
        form->Data().SetShownFile(form->OpenSet()->GetSoubor(fileNumber));
        // An ASSERT inside a void helper returns only from Show, not from the case that called it.
        ASSERT_NE(form->ShownFile(), nullptr) << "file " << fileNumber;
        form->ShowFile();
    }
    // Every path lies in the fixture's temporary directory, which is deleted with the fixture.
    std::string Path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // A data file of model with one PLU, as the program writes it.
    std::string SavedSet(const std::string &name, const std::string &model)
    {
        auto set = FileCommands::BuildNewSet(model, false, {});
        // The one row is added only when the model has file 3, so the helper still writes a file
        // for models without it.
        if (TSoubor *plu = set->GetSoubor(3); plu != nullptr)
            plu->AddRow(0, "1;11;Rohlik");
        ZefaDataFile::Save(*set, Path(name));
        return Path(name);
    }
    void StartRegister()
    {
        simDir = transfer_test::MakeDataDir("set-changing-receive");
        // The models file is written from the open set, so anything changed on the set beforehand,
        // such as ModelVariant, is in it.
        transfer_test::WriteModels(simDir + "/models.json", *form->OpenSet(), 18, 19);
        sim = std::make_unique<transfer_test::RegSim>(
            simDir, std::vector<std::string>{"--model", form->OpenSet()->ModelName, "--models",
                                             simDir + "/models.json"});
        // If the simulator did not start, this stops StartRegister before the window is pointed at
        // a port that does not exist.
        ASSERT_TRUE(sim->Ready()) << sim->StartError();
        transfer_test::UseRegisterOverTcp(form->Nastaveni(), sim->Port());
    }
    // How many times the save question came.
    int SaveQuestions() const
    {
        int count = 0;
        // Messages are matched by their text, so any other message box the commands raise is not
        // counted.
        for (const widgets::MessageRequest &request : messages.asked)
            if (request.text == platform::ToQ(LoadLangString(72)))
                ++count;
        return count;
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<transfer_test::RegSim> sim;
    std::string simDir;
};

TEST_F(SetChangingCommands, NewOpenAndExitAskTheSaveQuestionAfterEachOne)
{
    struct Case {
        std::string name;
        std::string model; // of the open set
        std::function<void()> run;
    };
    std::vector<Case> cases;
    // There is one case per conversion pair. The window opens a set of the pair's Target model,
    // and the file dialog hands over a saved set of its Source model.
    for (const ModelConversion::Pair &pair : ModelConversion::Pairs())
        cases.push_back({std::string("conversion ") + pair.MenuName, pair.Target, [this, pair] {
                             files.Choose(QString::fromStdString(SavedSet("source.zfd", pair.Source)));
                             Action(pair.MenuName)->trigger();
                             EXPECT_EQ(form->OpenSet()->ModelName, pair.Target);
                         }});
    cases.push_back({"CLOVER import", "ECR 904F", [this] {
                         // One block of table 3 with no records.
                         std::string clover = std::string("S700") + '\x03' + std::string(27, '\0');
                         testing_env::WriteFile(Path("clover.dat"), clover);
                         files.Choose(QString::fromStdString(Path("clover.dat")));
                         Action("CLOVERMenu")->trigger();
                         EXPECT_NE(form->OpenSet()->FileName, Path("open.zfd")) << "a new set";
                     }});
    cases.push_back({"single-table import", "ECR 904F", [this] {
                         // A second set with one PLU row is exported as a single table, then
                         // imported into the shown file 3. The row counts of the two sets must
                         // match afterwards.
                         auto other = FileCommands::BuildNewSet("ECR 904F", false, {});
                         other->GetSoubor(3)->AddRow(0, "5;55;Mleko");
                         SingleFileExport::Export(*other, 3, Path("plu.wvt"));
                         Show(3);
                         files.Choose(QString::fromStdString(Path("plu.wvt")));
                         form->Exchange().ImportMenuClick();
                         EXPECT_EQ(form->OpenSet()->GetSoubor(3)->RowCount(), other->GetSoubor(3)->RowCount());
                     }});
    cases.push_back({"CSV import", "ECR 904F", [this] {
                         Show(30);
                         // The CSV has one line. Importing it into the shown file 30 must give its
                         // first row the text checked below.
                         testing_env::WriteFile(Path("in.csv"), "2100;1\r\n");
                         files.Choose(QString::fromStdString(Path("in.csv")));
                         form->Exchange().ImportCSVButtonClick();
                         EXPECT_EQ(form->OpenSet()->GetSoubor(30)->Row(0).GetText(), "1|2100|1|");
                     }});
    using Button = void (DefaultsCommands::*)();
    // Each button is called through a member pointer on the window's own DefaultsCommands. Only
    // the common Modified check follows.
    const std::vector<std::pair<const char *, Button>> defaults = {
        {"F13VychoziButton", &DefaultsCommands::F13VychoziButtonClick},
        {"F14VychoziButton", &DefaultsCommands::F14VychoziButtonClick},
        {"F14AktCasButton", &DefaultsCommands::F14AktCasButtonClick},
        {"F18VychoziButton", &DefaultsCommands::F18VychoziButtonClick},
        {"F19VychoziButton", &DefaultsCommands::F19VychoziButtonClick},
        {"F23VychoziButton", &DefaultsCommands::F23VychoziButtonClick},
        {"KlavVychoziButton", &DefaultsCommands::KlavVychoziButtonClick},
    };
    for (const auto &[name, button] : defaults)
        cases.push_back({std::string("default data ") + name, "ECR 514T/514TF",
                         [this, button] { (form->Defaults().*button)(); }});
    cases.push_back({"default data VychoziButton", "ECR 514T/514TF", [this] {
                         // VychoziButton acts on the shown file, so file 12 is shown first.
                         Show(12);
                         form->Defaults().VychoziButtonClick();
                     }});
    cases.push_back({"receive from the register", "ECR 702T/702TF", [this] {
                         // The variant is set before StartRegister, because StartRegister writes
                         // the models file from the open set.
                         form->OpenSet()->ModelVariant = 23;
                         StartRegister();
                         Show(3);
                         form->Transfers().NacistButtonClick();
                         EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
                         // The simulator is stopped inside the case. The next StartRegister then
                         // replaces it, or TearDown resets it.
                         sim->Stop();
                     }});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow(c.model);
        // Questions asked while the window opened are dropped, and leftover answers from the
        // previous case are cleared, so each case starts from empty scripts.
        messages.asked.clear();
        messages.answers.clear();
        files.answers.clear();
        c.run();
        ASSERT_NE(form->OpenSet(), nullptr);
        EXPECT_TRUE(form->OpenSet()->Modified);
        // The set's address is kept so that, after each Cancel, the test can check that the same
        // object is still open and not a replacement.
        const TSoubory *changed = form->OpenSet();
        const int before = SaveQuestions();

        // Cancel at the question keeps the changed set, for each of New, Open and Exit.
        form->show();
        for (const char *command : {"NovyMenu", "OtevritMenu", "KonecMenu"}) {
            // One Cancel is queued before each command, so each of the three questions uses up
            // exactly its own answer.
            messages.answers = {QMessageBox::Cancel};
            Action(command)->trigger();
        }
        // Exactly three more questions, one per command, must have been asked beyond those the
        // case itself raised.
        EXPECT_EQ(SaveQuestions(), before + 3);
        EXPECT_EQ(form->OpenSet(), changed);
        EXPECT_TRUE(form->isVisible());
        form->hide();
    }
}

} // namespace
