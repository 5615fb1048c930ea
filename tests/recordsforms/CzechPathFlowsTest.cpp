// Every folder and file name a dialog of the program asks for, with Czech letters in the folder:
// picked in the dialog, used, kept in the settings file or the registry, and offered again by
// the next dialog, it must still name the folder that was picked. One row per flow.

#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "linkforms/TPokladnaDialog.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/SrrFixture.h"
#include "records/print/PrintText.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/journal/JournalPrintCommand.h"
#include "recordsforms/journal/TMMCReaderDialog.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/surgery/SurgeryDataPage.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/SurgeryPageInstaller.h"
#include "support/AllRights.h"
#include "support/EnvironmentScope.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QString CzechFolder = QStringLiteral("Účetnictví/Žluťoučký kůň");

const char *const RegistryValues[] = {"ZurnalDir", "MMCReader", "MMCReaderZurnal", "ZalohaLekar",
                                      "ImportCSV", "ExportCSV"};

// The main window with the journal and surgery pages, a set whose VAT table has a row, and the
// folder with Czech letters; members are public for the rows of the table.
class CzechPathFlows : public testing::Test {
public:
    void SetUp() override
    {
        ClearSettings();
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.filePath(CzechFolder) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(folder));
        form = std::make_unique<TMainForm>();
        form->Users().Current.Name = "U";
        shell = std::make_unique<MainRecordsShell>(*form);
        form->SetFileTreeUser(AllRights());
        auto set = NewSet("ECR 904F", true);
        set->GetSoubor(30)->AddRow(-1, "1|2100|1|");
        form->SetOpenSet(std::move(set));
        InstallJournalPage(*shell, *shell);
        surgery = InstallSurgeryPage(*shell, *shell);
        form->BuildFileTree();
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        cardReader = CardReaderDialog(*shell);
        cardReader->RunModal = [this](QDialog &) {
            cardReader->PrevestButton->click();
            return cardReader->result();
        };
        JournalViewerDialog(*shell)->RunModal = [](QDialog &) { return static_cast<int>(QDialog::Accepted); };
    }
    void TearDown() override
    {
        shell.reset();
        form.reset();
        ClearSettings();
    }
    static void ClearSettings()
    {
        platform::Registry registry;
        for (const char *name : RegistryValues)
            registry.DeleteValue(name);
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    void ShowFile(int number)
    {
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(number));
        QApplication::processEvents();
    }
    static std::string Stored(const char *name) { return platform::Registry().ReadString(name); }
    // The value of an INI key ("ECR1Export=") as the settings file holds it.
    static std::string IniValue(const std::string &key)
    {
        const std::string ini = testing_env::ReadFile(TNastaveni::IniFileName());
        const size_t at = ini.find("\r\n" + key);
        if (at == std::string::npos)
            return {};
        const size_t from = at + 2 + key.size();
        return ini.substr(from, ini.find("\r\n", from) - from);
    }

    // The card reader's file picked in the folder and its journal written there.
    void ConvertCardFromFolder()
    {
        SrrFixture card;
        card.HeaderText = "FIRMA S.R.O.";
        card.Lines = {{0x40, "UCTENKA"}, {0x80, "KONEC"}};
        const std::string source = card.Write("karta.srr");
        // Each row starts afresh: no overwrite question.
        QFile::remove(folder + QStringLiteral("karta.srr"));
        QFile::remove(folder + QStringLiteral("žurnál.txt"));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(source), folder + QStringLiteral("karta.srr")));
        ScriptedFileDialogs dialogs;
        dialogs.Choose(folder + QStringLiteral("karta.srr"));
        dialogs.Choose(folder + QStringLiteral("žurnál.txt"));
        ScriptedMessages messages;
        Action("MMCReaderMenu")->trigger();
        EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text.toStdString();
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("žurnál.txt")));
    }
    // The register window's folder picked with its "..." button, accepted and saved.
    void PickRegisterFolder(QPushButton *TPokladnaDialog::*button)
    {
        TPokladnaDialog picked;
        picked.SetFields(GoodRegisterFields(LinkFields::Tcpip));
        picked.BrowseFolder = [this](QWidget *, const QString &, QString &chosen) {
            chosen = folder.chopped(1);
            return true;
        };
        (picked.*button)->click();
        ScriptedMessages messages;
        picked.OKButtonClick();
        EXPECT_TRUE(messages.asked.empty());
        TNastaveni settings;
        TMoneyPokladna entry;
        picked.GetFields().ToRegister(entry);
        settings.MoneyPokladny.push_back(entry);
        ASSERT_TRUE(settings.Save().Ok);
    }
    QString ShownRegisterFolder(QLineEdit *TPokladnaDialog::*edit)
    {
        TNastaveni loaded;
        EXPECT_TRUE(loaded.Load().Ok);
        if (loaded.MoneyPokladny.size() != 1)
            return {};
        TPokladnaDialog shown;
        shown.SetFields(RegisterFields::FromRegister(loaded.MoneyPokladny[0]));
        return (shown.*edit)->text();
    }
    // The folder the next file dialog of a command starts in (the dialog is cancelled).
    platform::Path NextDialogFolder(const std::function<void()> &command)
    {
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        command();
        return dialogs.asked.empty() ? platform::Path() : dialogs.asked.back().folder;
    }

    LanguageScope m_language{12000};
    QTemporaryDir m_dir;
    QString folder; // ends in '/'
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    SurgeryPages surgery;                    // their places, the pages built on demand
    TMMCReaderDialog *cardReader = nullptr;
};

struct Flow {
    const char *name;
    // Runs the flow with its dialog answered in the folder; checks what it made there.
    std::function<void(CzechPathFlows &)> run;
    // The folder as the settings file or the registry keeps it (code page 1250 text).
    std::function<std::string(CzechPathFlows &)> stored;
    // The folder the flow's window or dialog offers the next time.
    std::function<QString(CzechPathFlows &)> offered;
    bool endsInSlash = true;
};

QString Offered(const platform::Path &path) { return platform::PathToQ(path); }

const Flow Flows[] = {
    {"register window, Export folder",
     [](CzechPathFlows &f) { f.PickRegisterFolder(&TPokladnaDialog::ExportMoneyButton); },
     [](CzechPathFlows &) { return CzechPathFlows::IniValue("ECR1Export="); },
     [](CzechPathFlows &f) { return f.ShownRegisterFolder(&TPokladnaDialog::ExportMoneyEdit); }, false},
    {"register window, Import folder",
     [](CzechPathFlows &f) { f.PickRegisterFolder(&TPokladnaDialog::ImportMoneyButton); },
     [](CzechPathFlows &) { return CzechPathFlows::IniValue("ECR1Import="); },
     [](CzechPathFlows &f) { return f.ShownRegisterFolder(&TPokladnaDialog::ImportMoneyEdit); }, false},
    {"card reader's file", [](CzechPathFlows &f) { f.ConvertCardFromFolder(); },
     [](CzechPathFlows &) { return CzechPathFlows::Stored("MMCReader"); },
     [](CzechPathFlows &f) {
         return Offered(f.NextDialogFolder([&f] { f.Action("MMCReaderMenu")->trigger(); }));
     }},
    {"journal folder", [](CzechPathFlows &f) { f.ConvertCardFromFolder(); },
     [](CzechPathFlows &) { return CzechPathFlows::Stored("ZurnalDir"); },
     [](CzechPathFlows &f) {
         return Offered(f.NextDialogFolder([&f] { RunJournalPrint(*f.shell, 1, 0, [](const PrintText &) {}); }));
     }},
    {"receipt backup target",
     [](CzechPathFlows &f) {
         const QString target = f.folder + QStringLiteral("záloha.zip");
         const QString lekar = platform::PathToQ(f.form->LekarFolder());
         ASSERT_TRUE(QDir().mkpath(lekar));
         testing_env::WriteFile(platform::PathFromQ(lekar + QStringLiteral("Uctenky_20250201_100000.bin")).Native(),
                                "LEKARZURNAL1\r\nKONECZURNALU\r\n");
         ScriptedFileDialogs dialogs;
         dialogs.Choose(target);
         ScriptedMessages messages;
         f.surgery.Data->PageAs<SurgeryDataPage>()->LekarZalohaButton->click();
         EXPECT_TRUE(QFile::exists(target));
     },
     [](CzechPathFlows &) { return CzechPathFlows::Stored("ZalohaLekar"); },
     [](CzechPathFlows &f) {
         return Offered(f.NextDialogFolder([&f] {
             f.surgery.Data->PageAs<SurgeryDataPage>()->LekarObnovaButton->click();
         }));
     }},
    {"table export",
     [](CzechPathFlows &f) {
         f.ShowFile(30);
         ScriptedFileDialogs dialogs;
         dialogs.Choose(f.folder + QStringLiteral("daně.csv"));
         ScriptedMessages messages;
         f.Action("ExportCSVMenu")->trigger();
         EXPECT_EQ(testing_env::ReadFile(platform::PathFromQ(f.folder + QStringLiteral("daně.csv")).Native()),
                   "2100;1;\r\n");
     },
     [](CzechPathFlows &) { return CzechPathFlows::Stored("ExportCSV"); },
     [](CzechPathFlows &f) {
         // The export proposes the file's name in the remembered folder.
         const QString offered =
             Offered(f.NextDialogFolder([&f] { f.Action("ExportCSVMenu")->trigger(); }));
         return offered.left(offered.lastIndexOf(QLatin1Char('/')) + 1);
     }},
    {"table import",
     [](CzechPathFlows &f) {
         f.ShowFile(30);
         QFile csv(f.folder + QStringLiteral("daně.csv"));
         ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
         csv.write("1500;2;\r\n");
         csv.close();
         ScriptedFileDialogs dialogs;
         dialogs.Choose(csv.fileName());
         ScriptedMessages messages;
         f.Action("ImportCSVMenu")->trigger();
         ASSERT_EQ(f.form->GetSoubor(30)->RowCount(), 1);
         EXPECT_EQ(f.form->GetSoubor(30)->Row(0).GetText(), "1|1500|2|");
     },
     [](CzechPathFlows &) { return CzechPathFlows::Stored("ImportCSV"); },
     [](CzechPathFlows &f) {
         return Offered(f.NextDialogFolder([&f] { f.Action("ImportCSVMenu")->trigger(); }));
     }},
};

} // namespace

TEST_F(CzechPathFlows, EveryFolderOfEveryDialogKeepsItsLetters)
{
    for (const Flow &flow : Flows) {
        SCOPED_TRACE(flow.name);
        ClearSettings();
        const QString expected = flow.endsInSlash ? folder : folder.chopped(1);
        flow.run(*this);
        // Kept as the folder's own letters in code page 1250, the way older versions wrote it.
        EXPECT_EQ(platform::ToQ(flow.stored(*this)).toStdString(), expected.toStdString());
        EXPECT_EQ(flow.offered(*this).toStdString(), expected.toStdString());
    }
}

// The data file saved under a new name in the folder and opened from there: its name is the
// window's caption and the next save writes the same file.
TEST_F(CzechPathFlows, DataFileSavedAndOpenedInTheFolder)
{
    const QString file = folder + QStringLiteral("prodejna.wvt");
    ScriptedFileDialogs dialogs;
    ScriptedMessages messages;
    dialogs.Choose(file);
    Action("UlozitJakoMenu")->trigger();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [") + file + QLatin1Char(']')))
        << form->windowTitle().toStdString();
    ASSERT_TRUE(QFile::remove(file));
    Action("UlozitMenu")->trigger();
    EXPECT_TRUE(QFile::exists(file));

    form->OpenSet()->Modified = false;
    dialogs.Choose(file);
    Action("OtevritMenu")->trigger();
    EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text.toStdString();
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_EQ(form->OpenSet()->FileName, platform::PathFromQ(file).Native());
    EXPECT_EQ(form->OpenSet()->GetSoubor(30)->Row(0).GetText(), "1|2100|1|");
}

// The surgery folder lies in the program folder: with Czech letters in the program folder the
// page lists the receipt files there and the backup takes them.
TEST_F(CzechPathFlows, SurgeryFolderInsideAProgramFolderWithCzechLetters)
{
    shell.reset();
    form.reset();
    const QString program = folder + QStringLiteral("Program");
    SurgeryPage *page = nullptr;
    {
        EnvironmentScope programFolder("VITM_PROGRAM_DIR", QFile::encodeName(program));
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
        surgery = InstallSurgeryPage(*shell, *shell);
        page = surgery.Surgery->PageAs<SurgeryPage>();
    }
    EXPECT_EQ(form->ProgramFolder(), platform::PathFromQ(program + QLatin1Char('/')));
    ASSERT_EQ(form->LekarFolder(), platform::PathFromQ(program + QStringLiteral("/Lekar/")));

    const QString lekar = platform::PathToQ(form->LekarFolder());
    ASSERT_TRUE(QDir().mkpath(lekar));
    TDataStream stream(platform::PathFromQ(lekar + QStringLiteral("Uctenky_20250201_100000.bin")).Native(), 1);
    stream.OpenWrite();
    for (const char *line : {"LEKARZURNAL1", "2", "1", "2025", "8", "0", "31", "1", "2025", "9", "30", "1", "2",
                             "2025", "10", "0", "7", "0", "0", "KONECZURNALU"})
        stream.WriteLine(line);
    stream.Close();
    page->ScanLekarFiles();
    EXPECT_EQ(page->LekarSoubory().size(), 1u);

    ScriptedFileDialogs dialogs;
    ScriptedMessages messages;
    dialogs.Choose(folder + QStringLiteral("záloha.zip"));
    surgery.Data->PageAs<SurgeryDataPage>()->LekarZalohaButton->click();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(platform::PathToQ(dialogs.asked[0].folder).startsWith(program + QStringLiteral("/Zaloha_uctenky_")));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information) << messages.asked[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("záloha.zip"))) << messages.asked[0].text.toStdString();
}
