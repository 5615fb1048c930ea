// The transfer window under the offscreen platform, over a scripted register: texts of each
// kind of transfer, Start with its progress, Storno, the refusal to close while busy, the error
// list and its file, the key question.

#include "linkforms/TKomDialog.h"
#include "link/JobCompare.h"
#include "link/ModemSession.h"
#include "link/ScriptedLink.h"
#include "link/TNastaveni.h"
#include "link/TransferEngine.h"
#include "linkforms/TChybyDialog.h"
#include "linkforms/TCompareDialog.h"
#include "model/files/TSoubory.h"
#include "model/text/EKomError.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "widgets/AccessibleNames.h"
#include "widgets/FileDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

using namespace transfer_test;

namespace {

// Converts UTF-8 literals, so the Czech expectations compare with the window's QString texts.
QString Q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The Czech texts of the transfer window, as the string tables will hold them.
std::shared_ptr<TsvStringTable> WindowStrings()
{
    // The table is built here so the window's texts do not depend on the installed tables. Texts
    // 329 to 342 are single letters so a test can tell which id fills which place.
    auto table = std::make_shared<TsvStringTable>();
    const std::pair<int, const char *> texts[] = {
        {135, "Storno"},
        {136, "Zavřít"},
        {179, "Chyby komunikace"},
        {255, "ID kód pokladny (IRC):"},
        {312, "posílá se reset \"%s\"..."},
        {313, "odesílá se tabulka \"%s\"..."},
        {314, "odeslán %d. záznam..."},
        {315, "poslání resetu \"%s\" hotovo"},
        {316, "odeslání tabulky \"%s\" hotovo"},
        {317, "celkem odesláno %d záznamů"},
        {318, "načítá se tabulka \"%s\"..."},
        {319, "načten %d. záznam..."},
        {320, "načtení tabulky \"%s\" hotovo"},
        {321, "celkem načteno %d záznamů"},
        {322, "Počet chyb během komunikace:"},
        {323, "Během komunikace došlo k chybě:"},
        {324, "komunikace přerušena uživatelem"},
        {325, "Odeslání dat do pokladny"},
        {326, "Probíhá přenos..."},
        {327, "Načtení dat z pokladny"},
        {328, "Reset pokladny"},
        {329, "A"},
        {330, "B"},
        {331, "C"},
        {332, "D"},
        {333, "Spustit reset"},
        {334, "E"},
        {335, "F"},
        {336, "G"},
        {337, "H"},
        {338, "Spustit odeslání"},
        {339, "I"},
        {340, "J"},
        {341, "K"},
        {342, "L"},
        {343, "Spustit načtení"},
        {1049, "Klíč v pokladně není v poloze OFF."},
        {1050, "Přejete si přesto pokračovat v načítání dat z pokladny?"},
    };
    // Each id is offset by 12000, the language base the fixture selects, and stored through Cp in
    // the form the string tables hold.
    for (const auto &[id, text] : texts)
        table->Set(12000 + id, Cp(text));
    // The communication errors come from the program's own tables.
    auto builtIn = LoadBuiltInStringTable();
    // Error texts are copied only where the built-in table has them; a missing id is left out of
    // the table, not set to an empty text.
    for (int id : {354, 355, 366, 367, 1051, 1863, 1864, 1865, 1866, 1867, 1868, 1869, 1870, 1871})
        if (const std::string *text = builtIn->Find(12000 + id))
            table->Set(12000 + id, *text);
    return table;
}

// The save dialog's answer: this file chosen.
widgets::FileDialogResult SavedAs(platform::Path path)
{
    // accepted is set, so the caller goes on to write to path as if the user had chosen it.
    widgets::FileDialogResult result;
    result.accepted = true;
    result.path = std::move(path);
    return result;
}

// Each test gets a model set of ECR 512T/512TF and one ScriptedLink. Every transfer reaches that
// link through a fresh handle, so its Writes and Events build up across all transfers of a test.
// Member order matters: the language scope is built first, the link before the dialog, and the
// dialog after the modem it refers to.
class DialogTest : public ::testing::Test {
protected:
    // Declared first, so Czech is in force before the set and the dialog are built, and it is
    // released only after them.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The table is installed before any test text is loaded. TearDown clears it, so the next
        // test does not inherit it.
        SetStringTable(WindowStrings());
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        dialog.SetClock(link);
        // The settings are ignored. Each call returns a new handle onto the same script, and owned
        // stays its only owner.
        dialog.SetLinkFactory([this](const TNastaveni &) -> std::unique_ptr<ITransferLink> {
            return std::make_unique<transfer_test::ScriptedLinkHandle>(*link);
        });
    }
    void TearDown() override
    {
        SetStringTable(nullptr);
    }

    // Every modal window that opens (the error list, the compare result; message boxes go to
    // `messages`) is handed to answer (which should close it) and its class and text are
    // recorded.
    void AnswerModals(std::function<void(QWidget *)> answer)
    {
        // The timer is a child of the dialog and fires from the event loop. That loop also runs
        // inside a modal exec, so modals opened during a transfer are seen.
        auto *timer = new QTimer(&dialog);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            // The transfer window itself may be the active modal when it runs under exec; it must
            // not be answered.
            if (modal == nullptr || modal == &dialog)
                return;
            // The text is recorded before answer runs, while the modal still holds it.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                modals.push_back(QStringLiteral("box: ") + box->text());
            if (auto *errors = qobject_cast<TChybyDialog *>(modal))
                modals.push_back(QStringLiteral("errors: ") + errors->ChybyMemo->toPlainText());
            answer(modal);
        });
        timer->start();
    }

    // A message box is closed with the given button, any other dialog is accepted, and other
    // widgets are left alone.
    static void CloseWith(QWidget *modal, QMessageBox::StandardButton button)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(button)->click();
        else if (auto *other = qobject_cast<QDialog *>(modal))
            other->accept();
    }

    // Start, and the event loop until the transfer has ended (the window drives it from there).
    void StartAndWait()
    {
        // Clicking the button goes through its signal, as a user's click does, rather than calling
        // the slot.
        dialog.StartButton->click();
        WaitForTransfer();
    }
    void WaitForTransfer()
    {
        // If the transfer has already ended or never started, there is no wait. The 20-second
        // guard quits the loop, so a hung transfer fails the expectation below instead of blocking
        // the run.
        if (dialog.IsBusy()) {
            QEventLoop loop;
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&dialog, &TKomDialog::TransferFinished, &loop, &QEventLoop::quit);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            guard.start(20000);
            loop.exec();
        }
        EXPECT_FALSE(dialog.IsBusy()) << "the transfer did not end";
    }

    // A plain order of the set's files, as a caller starts one.
    TransferOrder Order(std::vector<TSoubor *> files, bool send = false) const
    {
        return TransferOrder::For(set, send, std::move(files));
    }

    std::unique_ptr<TSoubor> FileWithRows(int number, const std::string &name, int rows)
    {
        // Each row is "i|Row|", so a file built with n rows holds "1|Row|" to "n|Row|".
        auto file = MakeFile(number, "I2 T18", name);
        for (int i = 1; i <= rows; ++i)
            file->AddRow(-1, std::to_string(i) + "|Row|");
        return file;
    }

    TSoubory set;
    TNastaveni settings;
    // owned must be declared before link, because link is initialised from owned.get().
    std::unique_ptr<ScriptedLink> owned = std::make_unique<ScriptedLink>();
    ScriptedLink *link = owned.get();
    ModemSession modem;
    TKomDialog dialog{modem};
    // Entries read "box: " plus the text of a message box or "errors: " plus the error list's
    // memo, in the order they opened.
    std::vector<QString> modals;
    // While it lives, message boxes are recorded in messages.asked and answered from
    // messages.answers.
    ScriptedMessages messages;
};

TEST_F(DialogTest, SetupShowsTheTextsOfTheTransferKind)
{
    struct Case {
        const char *Name;
        bool Send;
        bool Reset;
        bool AutoStart;
        int Files;
        const char *Caption;
        const char *Popis;
        const char *Start;
    };
    // The letters show which texts fill which place. For example, "receive one" gives the caption
    // "I" (text 339) and the description "J K" (340 and 341). "Receive many, auto" gives "A L"
    // (329 and 342).
    const Case cases[] = {
        {"receive one", false, false, false, 1, "I", "J K", "Spustit načtení"},
        {"receive many, auto", false, false, true, 2, "I", "A L", "Spustit načtení"},
        {"reset", true, true, false, 1, "Reset pokladny", "B C", "Spustit reset"},
        {"resets, auto", true, true, true, 2, "Reset pokladny", "A D", "Spustit reset"},
        {"send one", true, false, false, 1, "E", "F G", "Spustit odeslání"},
        {"send many", true, false, false, 3, "E", "F H", "Spustit odeslání"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TSoubor>> files;
        std::vector<TSoubor *> list;
        for (int i = 0; i < c.Files; ++i) {
            // The files are numbered 2, 3, 4 and so on, each with one row. Every file of a case
            // shares the case's ResetFlag.
            files.push_back(FileWithRows(2 + i, "T", 1));
            files.back()->ResetFlag = c.Reset;
            list.push_back(files.back().get());
        }
        TransferOrder order = Order(list, c.Send);
        order.AutoStart = c.AutoStart;
        dialog.Prepare(order, settings);
        EXPECT_EQ(dialog.windowTitle(), Q(c.Caption));
        EXPECT_EQ(dialog.PopisLabel->text(), Q(c.Popis));
        EXPECT_EQ(dialog.StartButton->text(), Q(c.Start));
        // A screen reader names the button by what it starts, as the caption does.
        EXPECT_EQ(widgets::AnnouncedName(*dialog.StartButton), Q(c.Start));
        EXPECT_EQ(dialog.StornoButton->text(), Q("Zavřít"));
        EXPECT_EQ(dialog.IsResetTransfer(), c.Reset);
        // The file bar has one step per file in the order.
        EXPECT_EQ(dialog.ProgressBar1->maximum(), c.Files);
    }
    // These checks are on the last order prepared. The DRQ code comes from the set's model, and a
    // plain order continues on error with no journal limit (-1).
    EXPECT_EQ(dialog.Order().Codes.DrqCode, 0xD9);
    EXPECT_TRUE(dialog.Order().Options.ContinueOnError);
    EXPECT_EQ(dialog.Order().Options.JournalLineLimit, -1);
}

// The network id of the order is asked for only in an IRC net; it goes with the job either
// way, and the user may change it before Start.
TEST_F(DialogTest, IrcPanelOnlyInAnIrcNet)
{
    for (bool irc : {true, false}) {
        SCOPED_TRACE(irc ? "IRC net" : "no net");
        settings.IRC = irc;
        TransferOrder order = Order({});
        order.Irc = 7;
        dialog.Prepare(order, settings);
        // The panel shows only in an IRC net, while the order's Irc reaches the job either way.
        // IrcNet comes from the settings.
        EXPECT_EQ(dialog.IRCPanel->isHidden(), !irc);
        EXPECT_EQ(dialog.NetIDUpDown->value(), 7);
        EXPECT_EQ(dialog.MakeJob().Irc, 7);
        EXPECT_EQ(dialog.MakeJob().IrcNet, irc);
        // The spin box feeds MakeJob, but the change never reaches back into the order the window
        // keeps.
        dialog.NetIDUpDown->setValue(12);
        EXPECT_EQ(dialog.MakeJob().Irc, 12);
        EXPECT_EQ(dialog.Order().Irc, 7);
    }
}

// The job an order and the settings give, every field by hand.
TransferJob JobByHand(const TransferOrder &o, const TNastaveni &s)
{
    // Builds the job one field at a time, apart from MakeJob. IrcNet and Overflow come from the
    // settings and everything else from the order, so ExpectSameJob catches a field that is missed
    // or taken from the wrong place.
    TransferJob job;
    job.Files = o.Files;
    job.SendMode = o.SendMode;
    job.ModelName = o.ModelName;
    job.ModelCode = o.ModelCode;
    job.MeridanMode = o.Codes.MeridanMode;
    job.Fiscal = o.Codes.Fiscal;
    job.EnqCode = o.Codes.EnqCode;
    job.DrqCode = o.Codes.DrqCode;
    job.DtxCode = o.Codes.DtxCode;
    job.Irc = o.Irc;
    job.IrcNet = s.IRC;
    job.Overflow = s.Overflow;
    job.CompareMode = o.CompareMode;
    job.ContinueOnError = o.Options.ContinueOnError;
    job.SendAllRows = o.Options.SendAllRows;
    job.PluUpdateMode = o.Options.PluUpdateMode;
    job.JournalLineLimit = o.Options.JournalLineLimit;
    job.AllowReset17 = o.Options.AllowReset17;
    job.ShortTimeoutTags = o.Options.ShortTimeoutTags;
    job.AskKeyNotOff = o.Options.AskKeyNotOff;
    job.KeyOffRequirement = o.Options.KeyOffRequirement;
    job.Silent = o.Options.Silent;
    return job;
}

TEST_F(DialogTest, TheJobCarriesTheFieldsOfEachKindOfTransfer)
{
    auto plu = FileWithRows(3, "PLU", 2);
    auto groups = FileWithRows(4, "Skupiny", 1);
    struct Case {
        const char *name;
        std::function<void(TransferOrder &, TNastaveni &)> caller; // what the caller orders
    };
    const Case cases[] = {
        {"plain read", [](TransferOrder &, TNastaveni &) {}},
        {"send of the set",
         [](TransferOrder &o, TNastaveni &) {
             o.ModelCode = 11;
             o.Options.SendAllRows = false;
         }},
        {"PLU update in an IRC net",
         [](TransferOrder &o, TNastaveni &s) {
             s.IRC = true;
             o.Irc = 7;
             o.Options.PluUpdateMode = true;
             o.Options.Silent = true;
         }},
        {"short report with the key check",
         [](TransferOrder &o, TNastaveni &) {
             o.Options.ShortTimeoutTags = "[43][21]";
             o.Options.AskKeyNotOff = true;
             o.Options.KeyOffRequirement = "OFF";
             o.Options.ContinueOnError = false;
         }},
        {"journal with a limit and the journal reset",
         [](TransferOrder &o, TNastaveni &s) {
             s.Overflow = true;
             o.Options.JournalLineLimit = 250;
             o.Options.AllowReset17 = true;
         }},
        {"compare", [](TransferOrder &o, TNastaveni &) { o.CompareMode = true; }},
    };
    for (const bool send : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (send ? " (send)" : " (read)"));
            // The settings are reset for each case, so the IRC or Overflow of an earlier case
            // cannot leak into this one.
            settings = TNastaveni{};
            TransferOrder order = Order({plu.get(), groups.get()}, send);
            c.caller(order, settings);
            dialog.Prepare(order, settings);
            // The window keeps the order as it was handed over: no field put back.
            EXPECT_TRUE(dialog.Order() == order);
            const TransferJob job = dialog.MakeJob();
            ExpectSameJob(job, JobByHand(order, settings));
            // The ENQ and DTX codes match the set's model and are not a fixed pair.
            EXPECT_EQ(job.EnqCode, set.EnqCode());
            EXPECT_EQ(job.DtxCode, set.DtxCode());
            // The next plain order carries none of this one's flags.
            dialog.Prepare(Order({plu.get()}, send), settings);
            const TransferJob again = dialog.MakeJob();
            EXPECT_TRUE(again.SendAllRows);
            EXPECT_FALSE(again.PluUpdateMode);
            EXPECT_FALSE(again.Silent);
            EXPECT_FALSE(again.AllowReset17);
            EXPECT_FALSE(again.CompareMode);
            EXPECT_EQ(again.JournalLineLimit, -1);
            EXPECT_TRUE(again.ShortTimeoutTags.empty());
        }
    }
}

TEST_F(DialogTest, StartReadsTheFilesAndShowsTheirProgress)
{
    auto first = FileWithRows(2, "Skupiny", 0);
    auto second = FileWithRows(4, "Zbozi", 0);
    const std::vector<std::string> images = {Image(*first, "1|A|"), Image(*first, "2|B|")};
    size_t next = 0;
    std::vector<QString> labelsDuringTransfer;
    // Respond runs once per write and first records both labels. A 5-byte write is a table
    // request: it gets an acknowledgement and images[0], and next restarts at 0. The first later
    // write gets images[1], the second gets EOF. Each file therefore reads two records, and both
    // end with 2 rows.
    link->Respond = [&](const std::string &written) -> Replies {
        labelsDuringTransfer.push_back(dialog.Popis1Label->text() + QStringLiteral(" / ") +
                                       dialog.Popis2Label->text());
        if (written.size() == 5) {
            next = 0;
            return {{Frame(0xD9, 0x20)}, {images[0]}};
        }
        if (++next < images.size())
            return {{images[next]}};
        return {{EofFrame()}};
    };
    dialog.Prepare(Order({first.get(), second.get()}), settings);
    EXPECT_TRUE(dialog.StartButton->isEnabled());
    StartAndWait();

    EXPECT_TRUE(dialog.Results().Finished);
    EXPECT_EQ(dialog.Results().ErrorCount, 0);
    EXPECT_EQ(first->RowCount(), 2);
    EXPECT_EQ(second->RowCount(), 2);
    EXPECT_TRUE(modals.empty());
    EXPECT_FALSE(dialog.StartButton->isEnabled());
    EXPECT_EQ(dialog.StornoButton->text(), Q("Zavřít"));
    EXPECT_EQ(dialog.ProgressBar1->value(), 2);
    EXPECT_EQ(dialog.ProgressBar2->value(), dialog.ProgressBar2->maximum());
    EXPECT_EQ(dialog.Popis1Label->text(), Q("načtení tabulky \"Zbozi\" hotovo"));
    EXPECT_EQ(dialog.Popis2Label->text(), Q("celkem načteno 2 záznamů"));
    // The window said which file it was reading while it read it.
    ASSERT_FALSE(labelsDuringTransfer.empty());
    // The first label is taken at the request, before any record, so the record count still reads
    // 0.
    EXPECT_EQ(labelsDuringTransfer.front(), Q("načítá se tabulka \"Skupiny\"... / načten 0. záznam..."));
}

TEST_F(DialogTest, StornoStopsTheTransferWhichCannotBeClosedMeanwhile)
{
    auto file = FileWithRows(2, "Skupiny", 0);
    std::vector<std::string> images;
    for (int i = 1; i <= 20; ++i)
        images.push_back(Image(*file, std::to_string(i) + "|R|"));
    size_t next = 0;
    // It starts true, so only a close() that returns false passes the check below.
    bool closed = true;
    link->Respond = [&](const std::string &written) -> Replies {
        if (written.size() == 5)
            return {{Frame(0xD9, 0x20)}, {images[0]}};
        if (written == EofFrame())
            return {};
        // Traced: the request brings images[0], and the writes with next at 0 and 1 bring
        // images[1] and [2]. At next 2 the close is tried and Storno clicked, and images[3] still
        // goes out. That makes the 4 rows checked below.
        if (next == 2) {
            closed = dialog.close(); // refused while the transfer runs
            dialog.StornoButton->click();
        }
        if (++next < images.size())
            return {{images[next]}};
        return {{EofFrame()}};
    };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    dialog.Prepare(Order({file.get()}), settings);
    dialog.show();
    StartAndWait();

    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(file->RowCount(), 4); // the record under way when Storno came is the last
    // After Storno, the window's last write to the link is the EOF frame.
    EXPECT_EQ(link->Writes.back(), EofFrame());
    // The interruption counts as one error. With one error the label uses text 323; with two, as
    // in the next test, it uses text 322.
    EXPECT_EQ(dialog.Results().ErrorCount, 1);
    EXPECT_EQ(dialog.ChybyLabel->text(), Q("Během komunikace došlo k chybě: 1"));
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_TRUE(modals[0].startsWith(QStringLiteral("errors: ")));
    EXPECT_TRUE(modals[0].contains(Q("komunikace přerušena uživatelem")));
    // Afterwards the same button closes the window.
    dialog.StornoButton->click();
    EXPECT_FALSE(dialog.isVisible());
    // Closing with Storno after the transfer ends the dialog with result 1.
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(DialogTest, ErrorListShowsEachFailedFileAndSavesAsWindowsText)
{
    auto first = FileWithRows(2, "Skupiny", 1);
    auto second = FileWithRows(4, "Zbozi", 1);
    link->Respond = [&](const std::string &written) -> Replies {
        // The third byte of a request is the file number. File 2 gets a spoiled acknowledgement,
        // which the list reports as #16. File 4 gets a reply that the list reports as #17.
        if (written[2] == 0x02)
            return {{Spoiled(Frame(0xD9, 0x20))}};
        return {{Frame(0xD9, 0x21)}};
    };
    const std::string saved = testing_env::ProgramDir() + "chyby.txt";
    widgets::ScopedFileDialogHandler files(
        [&](QWidget *, const widgets::FileDialogRequest &) { return SavedAs(platform::Path(saved)); });
    // The error list is saved before it is closed, so the file exists when the checks run.
    AnswerModals([&](QWidget *modal) {
        if (auto *errors = qobject_cast<TChybyDialog *>(modal))
            errors->UlozitButton->click();
        CloseWith(modal, QMessageBox::Ok);
    });
    dialog.Prepare(Order({first.get(), second.get()}), settings);
    StartAndWait();

    EXPECT_EQ(dialog.Results().ErrorCount, 2);
    EXPECT_EQ(dialog.ChybyLabel->text(), Q("Počet chyb během komunikace: 2"));
    ASSERT_EQ(modals.size(), 1u);
    // The memo shows one line per failed file and ends in three line breaks. The saved file holds
    // the same lines with CRLF breaks, in Cp form.
    const QString expected = QStringLiteral("errors: ") + Q("Skupiny: #16:nesouhlasí kontrolní součet\n") +
                             Q("Zbozi: #17:pokladna není připravena komunikovat\n\n\n");
    EXPECT_EQ(modals[0], expected);
    EXPECT_EQ(testing_env::ReadFile(saved),
              Cp("Skupiny: #16:nesouhlasí kontrolní součet\r\n"
                 "Zbozi: #17:pokladna není připravena komunikovat\r\n\r\n\r\n"));
    // The failed reads left both tables as they were.
    EXPECT_EQ(first->RowCount(), 1);
    EXPECT_EQ(second->RowCount(), 1);
}

// The error list asks for its file through the program's save dialog, which tests and scripts
// answer; a file dialog of its own waited for an answer nobody gave (a walk through the main
// window hung in it). The guard closes any other dialog, so that such a one fails the test.
TEST_F(DialogTest, ErrorListAsksForItsFileThroughTheProgramsSaveDialog)
{
    // Any QDialog that turns up as the active modal is rejected and its class noted. Only the
    // handler may answer, so the list must stay empty.
    const std::string saved = testing_env::ProgramDir() + "chyby-ulozene.txt";
    std::vector<widgets::FileDialogRequest> requests;
    widgets::ScopedFileDialogHandler files([&](QWidget *, const widgets::FileDialogRequest &request) {
        requests.push_back(request);
        return SavedAs(platform::Path(saved));
    });
    QStringList ownDialogs;
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ownDialogs << QString::fromLatin1(other->metaObject()->className());
            other->reject();
        }
    });
    guard.start();
    TChybyDialog errors(&dialog);
    // Lines are separated by "\r" here, and the saved file has "\r\n" after each of them.
    errors.SetText("#04:x\r#05:y\r");
    errors.UlozitButton->click();
    EXPECT_TRUE(ownDialogs.isEmpty()) << ownDialogs.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    // The request asks for a save with "txt" as the default suffix.
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(testing_env::ReadFile(saved), "#04:x\r\n#05:y\r\n");
}

// The cause of a failed save names the chosen file as the user typed it, letters with
// diacritics included.
TEST_F(DialogTest, ErrorListThatCannotBeSavedNamesTheFile)
{
    // The chosen path is one the test expects the write to fail for. PathFromQ keeps its
    // diacritics, and the warning must show the path just as it was chosen.
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    TChybyDialog errors(&dialog);
    errors.SetText("#04:x\r");
    const QString path = QString::fromStdString(testing_env::ProgramDir()) + Q("Stažené/chyby.txt");
    widgets::ScopedFileDialogHandler files(
        [&](QWidget *, const widgets::FileDialogRequest &) { return SavedAs(platform::PathFromQ(path)); });
    errors.UlozitButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked[0].text.contains(path)) << messages.asked[0].text.toStdString();
}

TEST_F(DialogTest, PortThatDoesNotOpenIsReportedInABoxAndTheList)
{
    auto file = FileWithRows(2, "Skupiny", 1);
    link->OpenError = "Open TCPIP: connection refused";
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    dialog.Prepare(Order({file.get()}), settings);
    StartAndWait();
    // The failure is error 9's text with the link's own reason in parentheses. The box puts text
    // 323 in front of it, and the list shows it alone followed by three line breaks.
    const std::string failure = KomErrorText(9) + " (Open TCPIP: connection refused)";
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(323) + " " + failure));
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0], QStringLiteral("errors: ") + platform::ToQ(failure) + QStringLiteral("\n\n\n"));
    EXPECT_EQ(dialog.Results().ErrorCount, 1);
    EXPECT_EQ(file->RowCount(), 1);
}

TEST_F(DialogTest, KeyQuestionOfTheShortReportIsAnsweredNo)
{
    auto report = MakeFile(85, "I2 B4", "Report");
    // Every write, whatever it is, gets the same acknowledgement and one report record.
    link->Respond = [&](const std::string &) -> Replies {
        return {{Frame(0xD9, 0x10)}, {Image(*report, "1|1234|")}};
    };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    // The key question is answered No, so the read stops with error #58. The position the register
    // gave ("R") is kept in the results, and no row is read.
    messages.answers = {QMessageBox::No};
    TransferOrder order = Order({report.get()});
    order.Options.AskKeyNotOff = true;
    dialog.Prepare(order, settings);
    StartAndWait();

    ASSERT_EQ(messages.asked.size(), 1u);
    // Texts 1049 and 1050 are joined by a blank line; the box offers Yes and No, with No as the
    // default.
    EXPECT_EQ(messages.asked[0].text,
              Q("Klíč v pokladně není v poloze OFF.\n\nPřejete si přesto pokračovat v "
                "načítání dat z pokladny?"));
    EXPECT_EQ(messages.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(messages.asked[0].defaultButton, QMessageBox::No);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_TRUE(modals[0].contains(QStringLiteral("#58:")));
    EXPECT_EQ(dialog.Results().KeyPosition, "R");
    EXPECT_EQ(report->RowCount(), 0);
}

TEST_F(DialogTest, AutoStartRunsAfterShowingAndClosesWhenFinished)
{
    auto file = FileWithRows(2, "Skupiny", 0);
    link->Respond = [](const std::string &) -> Replies { return {{EofFrame()}}; };
    TransferOrder order = Order({file.get()});
    order.AutoStart = true;
    dialog.Prepare(order, settings);
    QTimer guard;
    guard.setSingleShot(true);
    // If the window does not close itself within 5 seconds, the guard ends it with 7. That makes a
    // hang show as 7 rather than the expected 1.
    QObject::connect(&guard, &QTimer::timeout, &dialog, [this] { dialog.done(7); });
    guard.start(5000);
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(dialog.Results().Finished);
    // The single write is the request, and the register answers it with EOF.
    EXPECT_EQ(link->Writes.size(), 1u);
}

// A window the user closes (Escape, its close button) in the moment before the automatic start
// starts nothing afterwards: the transfer would run on files its caller no longer holds, with
// no window to show it or to stop it, and keep the link busy for the next one.
TEST_F(DialogTest, ClosedBeforeItsAutomaticStartStartsNothing)
{
    auto file = FileWithRows(2, "Skupiny", 0);
    link->Respond = [](const std::string &) -> Replies { return {{EofFrame()}}; };
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        TransferOrder order = Order({file.get()});
        order.AutoStart = true;
        // The zero-delay shot fires inside Run's event loop, before the automatic start can begin.
        // The 500 ms wait afterwards gives a delayed start time to show up in link->Events.
        QTimer::singleShot(0, &dialog, [this, escape] {
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &key);
            } else {
                dialog.close();
            }
        });
        const TransferResults results = dialog.Run(order, settings);
        EXPECT_FALSE(results.Finished);
        QEventLoop later;
        QTimer::singleShot(500, &later, &QEventLoop::quit);
        later.exec();
        EXPECT_TRUE(link->Events.empty()) << "a transfer started after its window was closed: "
                                          << (link->Events.empty() ? "" : link->Events.front());
        EXPECT_FALSE(dialog.IsBusy());
    }
}

// Run is the whole hand-over: the order in, the window shown, the results out. A window closed
// without a transfer gives the results of none, with the order's model code.
TEST_F(DialogTest, RunReturnsTheResultsOfTheOrderItWasGiven)
{
    auto file = FileWithRows(2, "Skupiny", 0);
    const std::vector<std::string> images = {Image(*file, "1|A|")};
    link->Respond = [&](const std::string &written) -> Replies {
        if (written.size() == 5)
            return {{Frame(0xD9, 0x20)}, {images[0]}};
        return {{EofFrame()}};
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [this] { dialog.done(7); });
    guard.start(5000);
    TransferOrder order = Order({file.get()});
    order.AutoStart = true;
    order.ModelCode = 5;
    order.Irc = 3;
    // The copy checks that Run leaves the caller's order unchanged.
    const TransferOrder given = order;
    const TransferResults results = dialog.Run(order, settings);
    EXPECT_TRUE(order == given);
    EXPECT_TRUE(results.Finished);
    EXPECT_EQ(results.ErrorCount, 0);
    EXPECT_EQ(results.Irc, 3);
    EXPECT_EQ(file->RowCount(), 1);
    // The files are the caller's: the window keeps none of them once Run has returned.
    EXPECT_TRUE(dialog.Order().Files.empty());

    // Closed at once, before Start.
    order.AutoStart = false;
    QTimer closer;
    closer.setSingleShot(true);
    // Storno is clicked from the first turn of Run's loop, before any Start. The results keep the
    // order's model code, and no write is added.
    QObject::connect(&closer, &QTimer::timeout, &dialog, [this] { dialog.StornoButton->click(); });
    closer.start(0);
    const size_t writes = link->Writes.size();
    const TransferResults none = dialog.Run(order, settings);
    EXPECT_FALSE(none.Finished);
    EXPECT_EQ(none.ModelCode, 5);
    EXPECT_EQ(link->Writes.size(), writes);
}

TEST_F(DialogTest, SilentWindowShowsOnlyTheRecordProgressAndClosesItself)
{
    auto file = FileWithRows(2, "Skupiny", 0);
    TransferOrder order = Order({file.get()});
    order.AutoStart = true;
    order.Options.Silent = true;
    dialog.Prepare(order, settings);
    bool panelsSeen = false;
    // The panels are checked from inside Respond, that is, while the transfer is running.
    link->Respond = [&](const std::string &) -> Replies {
        panelsSeen =
            dialog.Panel1->isHidden() && dialog.StornoButton->isHidden() && dialog.Panel2->isVisible();
        return {{EofFrame()}};
    };
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(panelsSeen);
    // A silent window keeps the receive caption (text 327) and the text 326 description.
    EXPECT_EQ(dialog.windowTitle(), Q("Načtení dat z pokladny"));
    EXPECT_EQ(dialog.PopisLabel->text(), Q("Probíhá přenos..."));
}

TEST_F(DialogTest, CompareReceiveShowsTheDifferencesPerFile)
{
    auto file = FileWithRows(2, "Skupiny", 2);
    link->Respond = [&](const std::string &written) -> Replies {
        // The file holds "1|Row|" and "2|Row|", and the register sends only "1|Jiny|" and EOF.
        // Record 1 therefore differs and record 2 is deleted.
        if (written.size() == 5)
            return {{Frame(0xD9, 0x20)}, {Image(*file, "1|Jiny|")}};
        return {{EofFrame()}};
    };
    QStringList tree;
    AnswerModals([&](QWidget *modal) {
        if (auto *compare = qobject_cast<TCompareDialog *>(modal)) {
            for (QTreeWidgetItemIterator it(compare->CompareTree); *it; ++it)
                tree << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        }
        CloseWith(modal, QMessageBox::Ok);
    });
    TransferOrder order = Order({file.get()});
    order.CompareMode = true;
    dialog.Prepare(order, settings);
    StartAndWait();
    EXPECT_EQ(tree, (QStringList{QStringLiteral("Skupiny"), QStringLiteral("  different record #1"),
                                 QStringLiteral("  deleted record #2")}));
    // Differences alone do not open the error list.
    EXPECT_TRUE(modals.empty()); // no error, so no error list
}

TEST_F(DialogTest, SilentTransferShowsNothingAndLeavesTheErrorForTheCaller)
{
    auto file = FileWithRows(2, "Skupiny", 1);
    link->Respond = [](const std::string &) -> Replies { return {{Frame(0xD9, 0x21)}}; };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    TransferOrder order = Order({file.get()});
    order.Options.Silent = true;
    dialog.Prepare(order, settings);
    // The slot is called directly, not through the button.
    dialog.StartButtonClick();
    WaitForTransfer();
    EXPECT_TRUE(modals.empty());
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(dialog.Results().ErrorCount, 1);
    // The error text ends in "\r", and the failure code is that of the error.
    EXPECT_EQ(dialog.Results().ErrorText, KomErrorText(17) + "\r");
    EXPECT_EQ(dialog.Results().FailureCode, 17);
    EXPECT_FALSE(dialog.Results().Finished);
}

// A device that goes away in the middle of a table (an unplugged adapter): the window no longer
// says that table is going but that the transfer was interrupted, which tables went whole, how
// far the cut one got and which did not go; the bars show the same.
TEST_F(DialogTest, LinkThatDiesMidTableLeavesTheWindowSayingWhatWentAndWhatNot)
{
    struct Case {
        const char *name;
        bool send;
        std::array<const char *, 3> tables;
        const char *popis2;
        int wholeFiles;
        // For a read, -1 leaves the record bar unchecked.
        int records; // the record bar: value of maximum, -1 when it keeps its progress
        int recordMax;
    };
    const Case cases[] = {
        {"send",
         true,
         {"Skupiny", "Zbozi", "Oddeleni"},
         "Celé odeslané tabulky: Skupiny.\nZbozi: odesláno 4 z 10 záznamů.\nNeodeslané tabulky: Oddeleni.",
         1, 4, 10},
        {"read", false,
         {"Skupiny", "Zbozi", "Oddeleni"},
         "Celé načtené tabulky: žádné.\nSkupiny: načteno záznamů: 3, tabulka zůstala beze změny.\n"
         "Nenačtené tabulky: Zbozi, Oddeleni.",
         0, -1, 0},
        // Names as long as the register's own: the summary wraps onto several lines.
        {"send, long names",
         true,
         {"Hlavni skupiny zbozovych skupin a oddeleni (02)", "PLU se jmeny, cenami a skupinami (03)",
          "Skupiny PLU pro tisk a obsluhu (05)"},
         "Celé odeslané tabulky: Hlavni skupiny zbozovych skupin a oddeleni (02).\n"
         "PLU se jmeny, cenami a skupinami (03): odesláno 4 z 10 záznamů.\n"
         "Neodeslané tabulky: Skupiny PLU pro tisk a obsluhu (05).",
         1, 4, 10},
    };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Plugged in again for the next case.
        link->LinkError.clear();
        auto groups = FileWithRows(2, c.tables[0], c.send ? 2 : 0);
        auto goods = FileWithRows(4, c.tables[1], c.send ? 10 : 0);
        auto departments = FileWithRows(5, c.tables[2], c.send ? 3 : 0);
        std::vector<std::string> images;
        for (int i = 1; i <= 8; ++i)
            images.push_back(Image(*groups, std::to_string(i) + "|R|"));
        int request = 0;
        int written = 0;
        int code = 0;
        link->Respond = [&](const std::string &bytes) -> Replies {
            // The first byte of the request is echoed in every acknowledgement of that table.
            if (bytes.size() == 5)
                code = static_cast<unsigned char>(bytes[0]);
            if (bytes.size() == 5) {
                ++request;
                written = 0;
                if (c.send)
                    return {{Frame(code, 0x20)}};
                return {{Frame(code, 0x20)}, {images[0]}};
            }
            if (bytes == EofFrame())
                return {};
            ++written;
            // The send dies at the fifth row of the second table, the read after the third record.
            if ((c.send && request == 2 && written == 5) || (!c.send && written == 3)) {
                link->LinkError = "the device went away";
                return {};
            }
            if (c.send)
                return {{Frame(code, 0x06)}};
            return {{images[static_cast<size_t>(written)]}};
        };
        // The rows of the first table are kept, to show that the cut transfer left it unchanged.
        const std::vector<std::string> before = RowTexts(*groups);
        dialog.Prepare(Order({groups.get(), goods.get(), departments.get()}, c.send), settings);
        dialog.show();
        StartAndWait();

        EXPECT_TRUE(dialog.Results().Interrupted) << dialog.Results().ErrorText;
        EXPECT_EQ(dialog.Popis1Label->text(), Q("Přenos byl přerušen."));
        EXPECT_EQ(dialog.Popis2Label->text(), Q(c.popis2));
        // The device is gone: the tables after the cut one are not tried, each with an error.
        EXPECT_EQ(dialog.Results().ErrorCount, 1) << dialog.Results().ErrorText;
        // The window has grown to its summary: every line of it shows whole.
        for (const QLabel *label : {dialog.Popis1Label, dialog.Popis2Label})
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        EXPECT_EQ(dialog.ProgressBar1->value(), c.wholeFiles);
        EXPECT_EQ(dialog.ProgressBar1->maximum(), 3);
        if (c.records >= 0) {
            EXPECT_EQ(dialog.ProgressBar2->value(), c.records);
            EXPECT_EQ(dialog.ProgressBar2->maximum(), c.recordMax);
        }
        EXPECT_EQ(RowTexts(*groups), before);
        std::string picture = std::string("transfer-interrupted-") + c.name + ".png";
        // Commas are dropped and spaces become dashes, so "send, long names" gives
        // "transfer-interrupted-send-long-names.png".
        std::erase(picture, ',');
        std::replace(picture.begin(), picture.end(), ' ', '-');
        EXPECT_TRUE(dialog.grab().save(ScreenshotPath(picture.c_str())));
        ASSERT_FALSE(modals.empty());
        EXPECT_TRUE(modals.back().contains(QStringLiteral("the device went away")));
        // The list is cleared, so the next case checks only its own error list.
        modals.clear();
    }
}

// A register that breaks one table of a read while the list goes on: the window no longer says
// the table is being read, but that the transfer ended with errors and what came whole.
TEST_F(DialogTest, ATableAnErrorBrokeLeavesTheWindowSayingTheTransferEndedWithErrors)
{
    auto groups = FileWithRows(2, "Skupiny", 1);
    auto goods = FileWithRows(4, "Zbozi", 0);
    const std::vector<std::string> images = {Image(*groups, "1|A|"), Image(*groups, "2|B|"),
                                             Image(*groups, "3|C|")};
    int file = 0;
    size_t next = 0;
    link->Respond = [&](const std::string &written) -> Replies {
        if (written.size() == 5) {
            // The third byte of the request is the file number. File 4 gets EOF at once and so
            // reads whole with no records.
            file = written[2];
            next = 0;
            return {{Frame(0xD9, 0x20)}, {images[0]}};
        }
        if (file == 0x04)
            return {{EofFrame()}};
        // The third record of the groups never comes whole.
        next = std::min<size_t>(next + 1, 2);
        return {{next == 2 ? Spoiled(images[2]) : images[next]}};
    };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    dialog.Prepare(Order({groups.get(), goods.get()}), settings);
    dialog.show();
    StartAndWait();

    EXPECT_TRUE(dialog.Results().Finished);
    EXPECT_FALSE(dialog.Results().Interrupted);
    EXPECT_EQ(dialog.Results().ErrorCount, 1) << dialog.Results().ErrorText;
    EXPECT_EQ(dialog.Popis1Label->text(), Q("Přenos skončil s chybou."));
    EXPECT_EQ(dialog.Popis2Label->text(),
              Q("Celé načtené tabulky: Zbozi.\nSkupiny: načteno záznamů: 2, tabulka zůstala beze změny."));
    // The one whole table is the goods, so the file bar stands at 1 of 2.
    EXPECT_EQ(dialog.ProgressBar1->value(), 1);
    EXPECT_EQ(RowTexts(*groups), std::vector<std::string>{"1|Row|"});
    for (const QLabel *label : {dialog.Popis1Label, dialog.Popis2Label})
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    EXPECT_TRUE(dialog.grab().save(ScreenshotPath("transfer-ended-with-errors.png")));
}

// One rule for Enter in the send and the receive window, whatever had the focus before (a
// question box that just closed): before the transfer it starts it, afterwards it closes.
TEST_F(DialogTest, EnterStartsAWaitingTransferOfEitherKindAndThenCloses)
{
    auto file = FileWithRows(2, "Skupiny", 1);
    link->Respond = [](const std::string &bytes) -> Replies {
        // A request gets its acknowledgement and EOF at once; no other write gets a reply.
        if (bytes.size() == 5)
            return {{Frame(static_cast<unsigned char>(bytes[0]), 0x20)}, {EofFrame()}};
        return {};
    };
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    const auto enter = [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to whatever widget has the focus, as a real key press would, and to the
        // dialog only when nothing has it.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, &key);
    };
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        const size_t writes = link->Writes.size();
        dialog.Prepare(Order({file.get()}, send), settings);
        dialog.show();
        dialog.activateWindow();
        // Where a question box leaves the focus.
        dialog.StornoButton->setFocus();
        enter();
        WaitForTransfer();
        EXPECT_GT(link->Writes.size(), writes) << "Enter did not start the transfer";
        EXPECT_TRUE(dialog.isVisible());
        enter();
        EXPECT_FALSE(dialog.isVisible()) << "Enter did not close the window after the transfer";
    }
}

// A failure no one foresaw (here: the link cannot be made) stays inside the window: it is
// reported, the window is no longer busy and can be closed.
TEST_F(DialogTest, FailureOutsideTheProtocolIsReportedAndLeavesTheWindowUsable)
{
    auto file = FileWithRows(2, "Skupiny", 1);
    // The factory throws where a link should come. The window must catch it, report it in a box
    // and in the list, and stay closable.
    dialog.SetLinkFactory([](const TNastaveni &) -> std::unique_ptr<ITransferLink> {
        throw std::runtime_error("no link for you");
    });
    AnswerModals([](QWidget *modal) { CloseWith(modal, QMessageBox::Ok); });
    dialog.Prepare(Order({file.get()}), settings);
    dialog.show();
    EXPECT_NO_THROW(StartAndWait());
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_EQ(dialog.Results().ErrorCount, 1);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("no link for you")));
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_TRUE(modals[0].contains(QStringLiteral("no link for you")));
    EXPECT_EQ(file->RowCount(), 1);
    dialog.StornoButton->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DialogTest, SaveOfTheErrorListThatThrowsIsReported)
{
    TChybyDialog errors(&dialog);
    errors.SetText("#04:x\r");
    // The handler throws instead of answering. The click must not pass the exception on, and the
    // box shows its message word for word.
    widgets::ScopedFileDialogHandler files([](QWidget *, const widgets::FileDialogRequest &) -> widgets::FileDialogResult {
        throw std::runtime_error("the disk is gone");
    });
    EXPECT_NO_THROW(errors.UlozitButton->click());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("the disk is gone"));
}

} // namespace
