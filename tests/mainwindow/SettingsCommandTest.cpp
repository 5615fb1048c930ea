// The settings command of the main window (what OK and Storno do to the settings, their file,
// the language and the file tree) and the main window's barcode reader over a pseudo-terminal
// mapped to a COM port.

#include "mainwindow/commands/SettingsCommand.h"
#include "link/TNastaveni.h"
#include "linkforms/TNastaveniDialog.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/PtyPair.h"
#include "platform/Registry.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "support/TestEnvironment.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int kReaderCom = 61;

class SettingsCommand : public ::testing::Test {
protected:
    LanguageScope m_uiLanguage{27000};
    void SetUp() override
    {
        QFile::remove(Ini());
        // The stored language in "Ver2" is kept, so that TearDown can put it back or remove it.
        m_hadLanguage = platform::Registry("Ver2").ValueExists("Jazyk");
        m_language = platform::Registry("Ver2").ReadInteger("Jazyk");

        // File 3 is the PLU table, cut to three rows whose column 1 codes are 555, 001234 and 777.
        auto set = ShopSet("ECR 904F");
        TSoubor *plu = set->GetSoubor(3);
        plu->ClearRows();
        plu->AddRow(-1, "1|555|CAJ|");
        plu->AddRow(-1, "2|001234|KAVA|");
        plu->AddRow(-1, "3|777|PIVO|");
        form = std::make_unique<TMainForm>();
        // With all rights, the settings window's OK is enabled and the whole file tree is built.
        form->Users().Current = UserWithAllRights();
        form->resize(1000, 600);
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        TNastaveni &s = form->Nastaveni();
        TPripojeni shop = SampleConnection("shop", 1, 38400, 4000);
        shop.Parity = 'O';
        s.Connections = {shop};
        s.Current = 0;
        // The reader is switched on at COM 61 with 9600 baud, 8 data bits, no parity and 1 stop
        // bit.
        s.BCR = true;
        s.Port[PortKindBarcode] = kReaderCom;
        s.Baud[PortKindBarcode] = 9600;
        s.DatBit[PortKindBarcode] = 8;
        s.Parity[PortKindBarcode] = 'N';
        s.StopBit[PortKindBarcode] = 1;
        s.TimeOut[PortKindBarcode] = 40;
        // Applying the connection hands these values to the register link and to the reader.
        form->ApplyCurrentConnection();
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(Ini());
        platform::Registry registry("Ver2");
        if (m_hadLanguage)
            registry.WriteInteger("Jazyk", m_language);
        else
            registry.DeleteValue("Jazyk");
    }

    static QString Ini() { return QString::fromStdString(TNastaveni::IniFileName()); }
    // Runs the settings command; answer plays the user in the settings window.
    void RunSettings(const std::function<int(TNastaveniDialog &)> &answer)
    {
        // Any dialog other than the settings window fails the test and is rejected.
        form->SetDialogRunnerForTesting([&](QDialog &dialog) {
            auto *settings = qobject_cast<TNastaveniDialog *>(&dialog);
            EXPECT_NE(settings, nullptr);
            return settings ? answer(*settings) : int(QDialog::Rejected);
        });
        form->SettingsMenu().NastaveniMenuClick();
    }
    void ShowFile(int number)
    {
        // Chooses the file's tree node as a click would, then processes events so the grid
        // follows.
        form->FileTree().FileTreeChange(form->FileTree().FileNode(number));
        QApplication::processEvents();
    }
    TSoubor &Plu() const { return *form->GetSoubor(3); }
    int GridRow() const
    {
        // Returns the 1-based row of the grid's current index, or 0 when no row is current.
        return form->findChild<QTableView *>(QStringLiteral("DataGrid"))->currentIndex().row() + 1;
    }

    std::unique_ptr<TMainForm> form;
    ScriptedMessages messages;

private:
    bool m_hadLanguage = false;
    int m_language = 0;
};

TEST_F(SettingsCommand, StornoLeavesTheSettingsAndTheirFileAsTheyWere)
{
    // Saving first gives a file whose bytes can be compared after Storno.
    ASSERT_TRUE(form->Nastaveni().Save().Ok);
    const std::string before = testing_env::ReadFile(TNastaveni::IniFileName());
    const TNastaveni settings = form->Nastaveni();
    bool suspended = true;
    RunSettings([&](TNastaveniDialog &d) {
        // Auto closure is held off while the window is open and allowed again once it closes.
        suspended = !form->AutoClosureAllowed();
        d.PotichuCheck->setChecked(true);
        d.BCRComEdit->setText(QStringLiteral("COM9"));
        // Changes made in the window, including the language, must not reach the settings, the
        // file or the current base.
        d.JazykCombo->setCurrentIndex(2);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(suspended);
    EXPECT_TRUE(form->AutoClosureAllowed());
    EXPECT_EQ(testing_env::ReadFile(TNastaveni::IniFileName()), before);
    EXPECT_EQ(form->Nastaveni(), settings);
    EXPECT_EQ(Language::Current().Base(), 27000);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(SettingsCommand, OkTakesTheSettingsAppliesTheConnectionAndSavesThem)
{
    TMoneyPokladna entry;
    entry.Number = 3;
    entry.Name = "bar";
    entry.AutoDays = "ANNNNNN";
    form->Nastaveni().MoneyPokladny = {entry};
    // One register entry with auto days starts the auto closure timer.
    form->RebuildAutoClosureList();
    ASSERT_TRUE(form->Timer(TimerId::AutoUzavTimer)->isActive());
    bool languageShown = false;
    RunSettings([&](TNastaveniDialog &d) {
        // Index 0 of the language combo is English, which matches base 27000.
        languageShown = d.JazykCombo->currentIndex() == 0; // english
        EXPECT_TRUE(d.OKButton->isEnabled());
        d.PotichuCheck->setChecked(true);
        d.BCRComEdit->setText(QStringLiteral("COM1")); // the register's port: a conflict
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(languageShown);
    const TNastaveni &s = form->Nastaveni();
    EXPECT_TRUE(s.NotConfirm);
    EXPECT_EQ(s.Port[PortKindBarcode], 1);
    // The connection was applied again: the reader now sits on the register's port.
    EXPECT_TRUE(form->Barcode().PortConflict());
    ASSERT_EQ(messages.asked.size(), 1u);
    // The conflict is told once, with string 1030.
    EXPECT_TRUE(messages.asked[0].text.startsWith(platform::ToQ(LoadLangString(1030))));
    const std::string ini = testing_env::ReadFile(TNastaveni::IniFileName());
    // The file holds the new values as CRLF-terminated lines.
    EXPECT_NE(ini.find("NotConfirm=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("BCRPort=1\r\n"), std::string::npos);
    TNastaveni reread;
    // Loading the file again gives the new value, so it was written and not just kept in memory.
    ASSERT_TRUE(reread.Load().Ok);
    EXPECT_TRUE(reread.NotConfirm);
    // The closure list was rebuilt from the entries the window gave back.
    EXPECT_TRUE(form->Timer(TimerId::AutoUzavTimer)->isActive());
    EXPECT_EQ(form->AutoClosures().Entries.size(), 1u);
}

TEST_F(SettingsCommand, RemovingTheCurrentConnectionLeavesNoneChosen)
{
    // A second connection on port 2 becomes the current one, index 1.
    TPripojeni bar = form->Nastaveni().Connections.front();
    bar.Name = "bar";
    bar.Port = 2;
    form->Nastaveni().Connections.push_back(bar);
    form->Nastaveni().Current = 1;
    form->ApplyCurrentConnection();
    // Yes answers the question that confirms the deletion.
    messages.answers = {QMessageBox::Yes};
    RunSettings([&](TNastaveniDialog &d) {
        d.PripojeniList->setCurrentRow(1);
        d.PripSmazatButtonClick();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(form->Nastaveni().Connections.size(), 1u);
    // Current stays 1 but now points past the one remaining entry, so CurrentConnection is null
    // and the combo selects nothing.
    EXPECT_EQ(form->Nastaveni().Current, 1);
    EXPECT_EQ(form->Nastaveni().CurrentConnection(), nullptr);
    const auto *combo = form->findChild<QComboBox *>(QStringLiteral("PripojeniCombo"));
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(SettingsCommand, AFailedSaveIsShownAndTheOldFileStays)
{
    // 200 extra connections push the file past 4096 bytes, so the limit set below makes the save
    // fail partway.
    for (int i = 0; i < 200; ++i) {
        TPripojeni extra = form->Nastaveni().Connections.front();
        extra.Name = "Extra " + std::to_string(i);
        form->Nastaveni().Connections.push_back(extra);
    }
    ASSERT_TRUE(form->Nastaveni().Save().Ok);
    const std::string before = testing_env::ReadFile(TNastaveni::IniFileName());
    ASSERT_GT(before.size(), 4096u);
    // A file size limit stands in for a full disk while the command saves.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    RunSettings([&](TNastaveniDialog &d) {
        d.PotichuCheck->setChecked(true);
        // The limit is set inside the window, after the file was saved above, so only the save
        // after OK hits it.
        rlimit small = old;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        return int(QDialog::Accepted);
    });
    // The old limit is restored before any check.
    setrlimit(RLIMIT_FSIZE, &old);
    // The failed save left the old file untouched.
    EXPECT_EQ(testing_env::ReadFile(TNastaveni::IniFileName()), before);
    ASSERT_FALSE(messages.asked.empty());
    // The failure is shown with string 660.
    EXPECT_TRUE(messages.asked.back().text.startsWith(platform::ToQ(LoadLangString(660))));
    EXPECT_TRUE(form->Nastaveni().NotConfirm); // the run goes on with the new settings
}

TEST_F(SettingsCommand, WithoutRight8TheWindowCannotBeConfirmed)
{
    // The rights string has no X in the eighth place.
    form->Users().Current.Rights = "XXXXXXX-";
    bool okEnabled = true;
    RunSettings([&](TNastaveniDialog &d) {
        okEnabled = d.OKButton->isEnabled();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(okEnabled);
}

TEST_F(SettingsCommand, ANewLanguageRelabelsTheWindowsRebuildsTheTreeAndIsStored)
{
    // A table is shown first, so the test can check that the language change hides it.
    ShowFile(3);
    RunSettings([&](TNastaveniDialog &d) {
        d.JazykCombo->setCurrentIndex(2); // česky
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(Language::Current().Base(), 12000);
    EXPECT_TRUE(form->windowTitle().startsWith(platform::ToQ(TMainForm::MainTitle())));
    const QAction *settingsMenu = form->findChild<QAction *>(QStringLiteral("NastaveniMenu"));
    EXPECT_EQ(widgets::WithoutMnemonic(settingsMenu->text()),
              platform::ToQ(LoadLangString(735, 12000)) + QStringLiteral("..."));
    EXPECT_NE(LoadLangString(735, 12000), LoadLangString(735, 27000));
    EXPECT_EQ(form->SettingsMenu().Dialog().windowTitle(), platform::ToQ(LoadLangString(735, 12000)));
    // The stored "Jazyk" value is 5000, not the base 12000 now in use.
    EXPECT_EQ(platform::Registry("Ver2").ReadInteger("Jazyk"), 5000);
    // The data set's texts are Czech now, and the tree shows them.
    const TSoubory &set = *form->OpenSet();
    ASSERT_NE(form->FileTree().Group1Node(), nullptr);
    EXPECT_EQ(platform::FromQ(form->FileTree().Group1Node()->text(0)), set.GroupCaptions[0]);
    EXPECT_NE(set.GroupCaptions[0], std::string());
    // The copies' names come from the Czech strings 222 and 431.
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyNewPlu)->Name, LoadLangString(222, 12000));
    EXPECT_EQ(set.NamedCopy(TSoubory::CopyJournalClerks)->Name, LoadLangString(431, 12000));
    EXPECT_NE(LoadLangString(431, 12000), LoadLangString(431, 27000));
    // The pages were hidden: no table is shown until one is chosen again.
    EXPECT_FALSE(form->findChild<QTableView *>(QStringLiteral("DataGrid"))->isVisible());
}

// --- Barcode reader -------------------------------------------------------------------------

TEST_F(SettingsCommand, AScannedCodeSelectsItsPluRowOrAddsOne)
{
    testing_env::PtyPair pty(kReaderCom);
    form->show();
    ShowFile(3);
    // Showing the PLU table starts the reader and its timer.
    ASSERT_TRUE(form->Barcode().Running());
    EXPECT_TRUE(form->Timer(TimerId::BCRTimer)->isActive());
    // Modified is cleared, so only an added row can set it again.
    form->OpenSet()->Modified = false;

    // Column 1 "001234" is the code 1234.
    pty.Send("0001234\r\n");
    // Poll reads the port at once instead of waiting for the timer.
    form->Barcode().Poll();
    // "0001234" matches "001234" by value, so the grid moves to row 2 without changing the table.
    EXPECT_EQ(GridRow(), 2);
    EXPECT_EQ(Plu().RowCount(), 3);
    EXPECT_FALSE(form->OpenSet()->Modified);

    // A code no row has: a new row after the current one, the code in column 1.
    pty.Send("0009876\r\n");
    form->Barcode().Poll();
    ASSERT_EQ(Plu().RowCount(), 4);
    EXPECT_EQ(Plu().Row(2).GetCell(1), "9876");
    EXPECT_EQ(Plu().Row(3).GetCell(1), "777");
    EXPECT_EQ(GridRow(), 3);
    EXPECT_TRUE(form->OpenSet()->Modified);

    // The same code again: found, nothing added.
    ShowFile(3);
    // "9876" now matches the new row, so nothing is added.
    pty.Send("9876\r\n");
    form->Barcode().Poll();
    EXPECT_EQ(Plu().RowCount(), 4);
    EXPECT_EQ(GridRow(), 3);

    // Nothing read: nothing happens, the reader goes on.
    form->Barcode().Poll();
    EXPECT_EQ(Plu().RowCount(), 4);
    EXPECT_TRUE(form->Barcode().Running());
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(SettingsCommand, AFullPluTableTakesNoNewCode)
{
    testing_env::PtyPair pty(kReaderCom);
    form->show();
    // MaxRows equal to the row count makes the table full.
    Plu().MaxRows = Plu().RowCount();
    ShowFile(3);
    ASSERT_TRUE(form->Barcode().Running());
    form->OpenSet()->Modified = false;
    std::vector<std::string> rows;
    for (int i = 0; i < Plu().RowCount(); ++i)
        rows.push_back(Plu().Row(i).GetText());
    pty.Send("4444\r\n");
    form->Barcode().Poll();
    ASSERT_EQ(Plu().RowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Plu().Row(i).GetText(), rows[static_cast<size_t>(i)]);
    EXPECT_FALSE(form->OpenSet()->Modified);
    // The status bar names the code that could not be added.
    EXPECT_TRUE(form->statusBar()->currentMessage().contains(QStringLiteral("4444")));
    // A code the table has is still found.
    pty.Send("777\r\n");
    form->Barcode().Poll();
    EXPECT_EQ(GridRow(), 3);
}

TEST_F(SettingsCommand, TheReaderStopsWhenNoPluTableIsInFront)
{
    testing_env::PtyPair pty(kReaderCom);
    ShowFile(3);
    ASSERT_TRUE(form->Barcode().Running());
    // Showing another table stops it at once.
    ShowFile(1);
    EXPECT_FALSE(form->Barcode().Running());
    ShowFile(3);
    ASSERT_TRUE(form->Barcode().Running());
    // A code that comes while another table is current stops it after that tick.
    form->Data().SetShownFile(form->GetSoubor(1));
    const int rows1 = form->GetSoubor(1)->RowCount();
    pty.Send("1234\r\n");
    form->Barcode().Poll();
    // That poll stops the reader and its timer, and adds the code to neither table.
    EXPECT_FALSE(form->Barcode().Running());
    EXPECT_FALSE(form->Timer(TimerId::BCRTimer)->isActive());
    EXPECT_EQ(Plu().RowCount(), 3);
    EXPECT_EQ(form->GetSoubor(1)->RowCount(), rows1);

    // The online PLU window takes codes while its grid is active, and keeps the reader on.
    std::vector<std::string> taken;
    // The online PLU hooks report themselves ready and take each code. "0042" arrives as "42".
    form->Barcode().SetOnlinePluHooks({[] { return true; }, [&taken](const std::string &code) {
                                 taken.push_back(code);
                                 return true;
                             }});
    EXPECT_TRUE(form->Barcode().TargetReady());
    form->Barcode().Start();
    pty.Send("0042\r\n");
    form->Barcode().Poll();
    EXPECT_EQ(taken, std::vector<std::string>{"42"});
    EXPECT_TRUE(form->Barcode().Running());
}

TEST_F(SettingsCommand, AReaderOnTheRegistersPortNeverStarts)
{
    testing_env::PtyPair pty(kReaderCom);
    // The register moves to the reader's port, so neither showing the PLU table nor Start runs the
    // reader.
    form->Nastaveni().Connections.front().Port = kReaderCom;
    form->ApplyCurrentConnection();
    ASSERT_TRUE(form->Barcode().PortConflict());
    ShowFile(3);
    EXPECT_FALSE(form->Barcode().TargetReady());
    EXPECT_FALSE(form->Barcode().Running());
    form->Barcode().Start();
    EXPECT_FALSE(form->Barcode().Running());
}

TEST_F(SettingsCommand, TheCommandStopsTheReaderWhileItsWindowIsOpen)
{
    testing_env::PtyPair pty(kReaderCom);
    ShowFile(3);
    ASSERT_TRUE(form->Barcode().Running());
    bool runningInside = true;
    // The reader is stopped while the settings window is open, and after Storno it runs again.
    RunSettings([&](TNastaveniDialog &) {
        runningInside = form->Barcode().Running();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(runningInside);
    EXPECT_TRUE(form->Barcode().Running());
    // Switched off in the window: it stays off.
    RunSettings([&](TNastaveniDialog &d) {
        // Unchecking the reader and pressing OK keeps it stopped.
        d.BCRCheck->setChecked(false);
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(form->Barcode().Running());
}

TEST_F(SettingsCommand, AReaderPortThatCannotBeOpenedIsReported)
{
    // COM 61 is pointed at a missing device for the one ShowFile that opens it. The single message
    // names sio_open.
    setenv("VITM_COM61", "/nonexistent/ttyUSB7", 1);
    ShowFile(3);
    unsetenv("VITM_COM61");
    EXPECT_FALSE(form->Barcode().Running());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("sio_open")));
}

} // namespace
