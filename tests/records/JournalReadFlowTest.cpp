// The journal read over fake ports: rights, busy, cancel, transfer errors and an empty
// journal, the output form by fiscal flag and choice, existing files, the clearing question,
// the log lines and the remembered folder; and the brackets closing on every way out.

#include "model/files/TRadek.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/JournalFlowFakes.h"
#include "records/RegSimModel.h"
#include "records/journal/JournalFileReader.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace journal_test;
using Result = JournalReadFlow::Result;
using Title = IJournalReadPorts::Title;

// The two fake journal records; the second decodes to a non-empty second line, and the plain-text,
// file-content and log tests assert this before relying on it.
const std::string kSale = "4002000000001234000000000000000000000000";
const std::string kInsurer = "2000000001234567021178010112340000000000";

// Looks up the text for the id in whichever LanguageScope is active at the time of the call, so
// expected messages match what the flow showed under the same scope.
std::string Lang(int id)
{
    return LoadLangString(id);
}

// Replaces only the first "%s" with the path; the text must contain "%s", or find gives npos and
// replace throws std::out_of_range.
std::string WithPath(int id, const std::string &path)
{
    std::string text = Lang(id);
    text.replace(text.find("%s"), 2, path);
    return text;
}

class JournalReadFlowTest : public ::testing::Test {
protected:
    // Built before SetUp and held for the whole test, so every Lang() lookup and every message the
    // flow builds use the same language; one test nests a second scope over it.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The folder is wiped and made again for each test, so a journal.txt left by an earlier
        // test cannot raise the existing-file question.
        m_dir = testing_env::ProgramDir() + "flow/";
        QDir(QString::fromStdString(m_dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_dir));
        // The default set is not fiscal; tests that need another set or fresh recordings call
        // Prepare again.
        Prepare(false);
    }

    // Builds a new set and new FakePorts with empty recordings; looping tests reset m_services
    // first, and the ports refer to that same member object, so the reference stays valid.
    void Prepare(bool fiscal)
    {
        m_set = NewSet(kModel, fiscal);
        // ExpectBracketsClosed reads the row count of file 87, so the set must have it.
        ASSERT_NE(m_set->GetSoubor(87), nullptr);
        m_ports = std::make_unique<FakePorts>(*m_set, m_services);
        // The default journal and target let a plain Run save without any question.
        m_ports->Journal = {kSale, kInsurer};
        m_ports->Target = m_dir + "journal.txt";
    }

    // A fresh flow is built on every call, so nothing carries over between runs except what the
    // ports and services recorded.
    Result Run(bool clearing, bool sifra = false)
    {
        return JournalReadFlow(m_services, *m_ports).Run(*m_set, clearing, sifra);
    }

    // The lines the plain text file must hold for the fake journal.
    std::string PlainText() const
    {
        // One line per decoded part, each ending in CRLF; the main line is written even when
        // empty, the second and third only when non-empty, so a record decoding to main "A" and
        // empty others gives "A\r\n".
        std::string text;
        for (const std::string &raw : m_ports->Journal) {
            const JournalLines lines = m_set->DecodeJournal(raw, true);
            for (const std::string *line : {&lines.main, &lines.second, &lines.third})
                if (line == &lines.main || !line->empty())
                    text += *line + "\r\n";
        }
        return text;
    }

    // Every exit must leave one suspend matched by one resume, the comm busy flag cleared and file
    // 87 emptied again.
    void ExpectBracketsClosed()
    {
        EXPECT_EQ(m_services.Suspends, 1);
        EXPECT_EQ(m_services.Resumes, 1);
        EXPECT_FALSE(m_services.CommBusy);
        EXPECT_EQ(m_set->GetSoubor(87)->RowCount(), 0);
    }

    std::string m_dir;
    FakeServices m_services;
    std::unique_ptr<TSoubory> m_set;
    std::unique_ptr<FakePorts> m_ports;
};

// Each stop comes before any transfer request, leaves no log and no file, and still pairs the
// single suspend with its resume.
TEST_F(JournalReadFlowTest, StopsBeforeReadingWithoutRightBusyOrTarget)
{
    struct Case {
        const char *name;
        bool mayUseJournal;
        bool resetRight;
        bool clearing;
        bool busy;
        bool cancel;
        bool noRightMessage;
        bool dialogShown;
    };
    // The no-right message appears only when a right is missing; "reading_needs_no_reset_right"
    // lacks the reset right but reads without clearing, so it is stopped by the busy flag alone
    // and shows no message.
    const Case cases[] = {
        {"no_journal_right", false, true, false, false, false, true, false},
        {"clearing_without_reset_right", true, false, true, false, false, true, false},
        {"reading_needs_no_reset_right", true, false, false, true, false, false, false},
        {"busy", true, true, true, true, false, false, false},
        {"cancelled_dialog", true, true, false, false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_services = FakeServices{};
        Prepare(false);
        m_ports->MayUseJournal = c.mayUseJournal;
        m_ports->ResetRight = c.resetRight;
        m_services.Busy = c.busy;
        // An empty target makes the fake save dialog act as cancelled, after it was shown once.
        if (c.cancel)
            m_ports->Target.clear();
        EXPECT_EQ(Run(c.clearing), Result::Stopped);
        EXPECT_TRUE(m_ports->Requests.empty());
        EXPECT_EQ(m_ports->DialogFolders.size(), c.dialogShown ? 1u : 0u);
        if (c.noRightMessage) {
            ASSERT_EQ(m_ports->Messages.size(), 1u);
            EXPECT_EQ(m_ports->Messages[0].Kind, "warning");
            EXPECT_EQ(m_ports->Messages[0].Title, Title::MainWindow);
            EXPECT_EQ(m_ports->Messages[0].Text, Lang(759));
        } else {
            EXPECT_TRUE(m_ports->Messages.empty());
        }
        EXPECT_TRUE(m_ports->Log.empty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_ports->Target)));
        // Suspends is 1 even though nothing was read, so the flow suspends before it checks rights
        // or busy and resumes on each of these exits.
        EXPECT_EQ(m_services.Resumes, m_services.Suspends);
        EXPECT_EQ(m_services.Suspends, 1);
    }
}

// A plain read sends one receive request, does not allow the reset, and runs with the comm busy
// and services suspended.
TEST_F(JournalReadFlowTest, ReadsNameCopiesHeaderAndJournalInOrderWhileBusy)
{
    ASSERT_EQ(Run(false), Result::Saved);
    ASSERT_EQ(m_ports->Requests.size(), 1u);
    const JournalTransferRequest &read = m_ports->Requests[0];
    EXPECT_FALSE(read.Send);
    EXPECT_FALSE(read.AllowReset17);
    // Expected order is the name copies for files 1, 3, 4, 6, 8, 16 and 30, then file 31, then
    // file 87 last.
    std::vector<TSoubor *> expected;
    for (int n : {1, 3, 4, 6, 8, 16, 30})
        if (TSoubor *copy = m_set->JournalCopy(n))
            expected.push_back(copy);
    // Without all seven copies the expected list would silently shrink and no longer test the
    // order.
    ASSERT_EQ(expected.size(), 7u) << "the model keeps every name copy";
    expected.push_back(m_set->GetSoubor(31));
    expected.push_back(m_set->GetSoubor(87));
    EXPECT_EQ(read.Files, expected);
    // The real name files are not read.
    for (TSoubor *file : read.Files)
        EXPECT_NE(file, m_set->GetSoubor(1));
    // The fake records one entry per transfer, so a single true means the one read ran while busy.
    EXPECT_EQ(m_ports->BusyDuringTransfer, std::vector<bool>{true});
    EXPECT_EQ(m_ports->SuspendedDuringTransfer, std::vector<bool>{true});
    ExpectBracketsClosed();
}

TEST_F(JournalReadFlowTest, TransferErrorsOrEmptyJournalWriteNothing)
{
    // The nested scope switches the strings to English, so the warning built from language texts
    // matches the English literal below.
    LanguageScope english(27000);
    struct Case {
        const char *name;
        int errors;
        bool empty;
        bool throws;
        Result result;
    };
    const Case cases[] = {
        {"errors", 1, false, false, Result::NotRead},
        {"empty_journal", 0, true, false, Result::NotRead},
        {"transfer_throws", 0, false, true, Result::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_services = FakeServices{};
        Prepare(false);
        // Finished is set in every case, so only the error count, the empty journal or the throw
        // decides the result.
        m_ports->ReadOutcome.ErrorCount = c.errors;
        m_ports->ReadOutcome.ErrorText = c.errors > 0 ? "ECR without answer" : "";
        m_ports->ReadOutcome.Finished = true;
        if (c.empty)
            m_ports->Journal.clear();
        m_ports->ThrowOnTransfer = c.throws;
        EXPECT_EQ(Run(true), c.result);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(m_ports->Target)));
        // Clearing was requested, yet a failed or empty read never leads to a second request.
        EXPECT_EQ(m_ports->Requests.size(), 1u) << "no reset offered";
        if (c.throws) {
            // A thrown transfer logs only the start line and shows the exception text as an error.
            EXPECT_EQ(m_ports->Log, std::vector<std::string>{"nacitam zurnal do souboru " + m_ports->Target});
            ASSERT_EQ(m_ports->Messages.size(), 1u);
            EXPECT_EQ(m_ports->Messages[0].Kind, "error");
            EXPECT_EQ(m_ports->Messages[0].Text, "link gone");
        } else {
            // A read that ends in errors or with no records logs the start line and then the
            // not-read line.
            EXPECT_EQ(m_ports->Log, (std::vector<std::string>{"nacitam zurnal do souboru " + m_ports->Target,
                                                              "Zurnal nenacten v poradku."}));
            if (c.errors > 0) {
                // The transfer window ends with "done"; the user hears the file was not written and why.
                ASSERT_EQ(m_ports->Messages.size(), 1u);
                EXPECT_EQ(m_ports->Messages[0].Kind, "warning");
                EXPECT_EQ(m_ports->Messages[0].Text, "The file " + m_ports->Target +
                                                         " was not written: the journal read ended with an "
                                                         "error.\r\rECR without answer");
            } else {
                EXPECT_TRUE(m_ports->Messages.empty());
            }
        }
        ExpectBracketsClosed();
    }
}

// Fiscal sets always get the enciphered journal file whatever the choice; otherwise the choice
// gives the masked file (mode 0) or, when off, plain text.
TEST_F(JournalReadFlowTest, OutputFormFollowsFiscalFlagAndChoice)
{
    struct Case {
        const char *name;
        bool fiscal;
        bool sifra;
        int mode; // -1 plain text
    };
    const Case cases[] = {
        {"fiscal_enciphered", true, false, 1},
        {"fiscal_ignores_choice", true, true, 1},
        {"chosen_masked", false, true, 0},
        {"plain_text", false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_services = FakeServices{};
        Prepare(c.fiscal);
        // Removing the target keeps the existing-file question out of this test.
        QFile::remove(QString::fromStdString(m_ports->Target));
        ASSERT_EQ(Run(false, c.sifra), Result::Saved);
        if (c.mode < 0) {
            EXPECT_EQ(testing_env::ReadFile(m_ports->Target), PlainText());
            continue;
        }
        const JournalFileHeader header = ReadJournalFileHeader(m_ports->Target);
        EXPECT_EQ(header.Enciphered, c.mode == 1);
        // The mode byte given to the reader is the form the case expects, so a wrong form fails to
        // decode the records.
        const JournalFileContent content =
            JournalFileReader::ReadFile(m_ports->Target, static_cast<std::uint8_t>(c.mode));
        ASSERT_EQ(content.Records.size(), 2u);
        EXPECT_EQ(content.Records[1].Raw, kInsurer);
        const JournalLines lines = m_set->DecodeJournal(kInsurer, true);
        EXPECT_EQ(content.Records[1].Main, lines.main);
        EXPECT_EQ(content.Records[1].Second, lines.second);
        // A non-empty second line makes the Second comparison prove that more than the main line
        // is stored.
        EXPECT_FALSE(lines.second.empty());
        ExpectBracketsClosed();
    }
}

// An existing journal file target raises a yes/no question; an existing plain-text target raises a
// choice whose answer the fake takes from PlainMode: -1 keeps the file and stops, 0 appends, 1
// overwrites.
TEST_F(JournalReadFlowTest, ExistingFileQuestions)
{
    const std::string old = "OLD LINE\r\n";
    struct Case {
        const char *name;
        bool sifra;
        std::vector<bool> answers;
        int plainMode;
        Result result;
        const char *content; // "old", "append", "new", "journal"
    };
    const Case cases[] = {
        {"journal_no_keeps", true, {false}, 0, Result::Stopped, "old"},
        {"journal_yes_overwrites", true, {true}, 0, Result::Saved, "journal"},
        {"plain_storno_keeps", false, {}, -1, Result::Stopped, "old"},
        {"plain_append", false, {}, 0, Result::Saved, "append"},
        {"plain_overwrite", false, {}, 1, Result::Saved, "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_services = FakeServices{};
        Prepare(false);
        testing_env::WriteFile(m_ports->Target, old);
        m_ports->Answers = c.answers;
        m_ports->PlainMode = c.plainMode;
        EXPECT_EQ(Run(false, c.sifra), c.result);
        ASSERT_FALSE(m_ports->Messages.empty());
        const Shown &question = m_ports->Messages[0];
        const std::string found = WithPath(125, m_ports->Target);
        if (c.sifra) {
            EXPECT_EQ(question.Kind, "ask");
            EXPECT_EQ(question.Title, Title::MainWindow);
            // The journal-file question is the found-file text, two CRs, then another language
            // text and a question mark.
            EXPECT_EQ(question.Text, found + "\r\r" + Lang(282) + "?");
        } else {
            EXPECT_EQ(question.Kind, "choose");
            EXPECT_EQ(question.Text, found);
        }
        const std::string content = testing_env::ReadFile(m_ports->Target);
        // Maps the case's content tag to the bytes the file must hold; the "journal" tag is
        // checked by the header magic instead.
        const std::string expected = c.content == std::string("old")      ? old
                                     : c.content == std::string("append") ? old + PlainText()
                                     : c.content == std::string("new")    ? PlainText()
                                                                          : std::string();
        if (c.content == std::string("journal"))
            EXPECT_EQ(ReadJournalFileHeader(m_ports->Target).Magic, "ZURNALZEFAMANAGERSOUBOR2");
        else
            EXPECT_EQ(content, expected);
        ExpectBracketsClosed();
    }
}

// The saved message asks about clearing only for the clearing run of a finished read without data
// errors, and only a Yes sends the second request.
TEST_F(JournalReadFlowTest, SavedMessageAndClearingQuestion)
{
    struct Case {
        const char *name;
        bool clearing;
        bool finished;
        int dataErrors;
        std::vector<bool> answers;
        bool asked;
        bool reset;
    };
    const Case cases[] = {
        {"read_button_never_asks", false, true, 0, {true}, false, false},
        {"clear_yes", true, true, 0, {true}, true, true},
        {"clear_no", true, true, 0, {false}, true, false},
        {"unfinished_not_offered", true, false, 0, {true}, false, false},
        {"data_errors_not_offered", true, true, 2, {true}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_services = FakeServices{};
        Prepare(false);
        QFile::remove(QString::fromStdString(m_ports->Target));
        m_ports->ReadOutcome.Finished = c.finished;
        m_ports->ReadOutcome.DataErrorCount = c.dataErrors;
        m_ports->Answers = c.answers;
        EXPECT_EQ(Run(c.clearing), Result::Saved);
        const std::string saved = WithPath(126, m_ports->Target);
        ASSERT_EQ(m_ports->Messages.size(), 1u);
        const Shown &shown = m_ports->Messages[0];
        EXPECT_EQ(shown.Title, Title::Product);
        if (c.asked) {
            EXPECT_EQ(shown.Kind, "ask");
            EXPECT_EQ(shown.Text, saved + "\r\r" + Lang(127));
        } else {
            EXPECT_EQ(shown.Kind, "info");
            // Clearing was asked for but not offered, so the saved text gets a further language
            // text appended instead of the question.
            EXPECT_EQ(shown.Text, c.clearing ? saved + "\r\r" + Lang(1983) : saved);
        }
        // A Yes adds exactly one send request that may reset, holding only reset command 17, run
        // while busy and logged last.
        ASSERT_EQ(m_ports->Requests.size(), c.reset ? 2u : 1u);
        if (c.reset) {
            const JournalTransferRequest &reset = m_ports->Requests[1];
            EXPECT_TRUE(reset.Send);
            EXPECT_TRUE(reset.AllowReset17);
            EXPECT_EQ(reset.Files, std::vector<TSoubor *>{m_set->ResetCommand(17)});
            EXPECT_EQ(m_ports->BusyDuringTransfer, (std::vector<bool>{true, true}));
            EXPECT_EQ(m_ports->Log.back(), "Mazu zurnal v kase");
        }
        ExpectBracketsClosed();
    }
}

// The plain-text log walks through start, success, opening, each record with its decoded lines,
// closing and end, with the second line indented under its record.
TEST_F(JournalReadFlowTest, LogLinesOfPlainText)
{
    ASSERT_EQ(Run(false), Result::Saved);
    const JournalLines sale = m_set->DecodeJournal(kSale, true);
    const JournalLines insurer = m_set->DecodeJournal(kInsurer, true);
    ASSERT_FALSE(insurer.second.empty());
    const std::vector<std::string> expected = {
        "nacitam zurnal do souboru " + m_ports->Target,
        "Zurnal v poradku nacten",
        "Oteviram vystupni soubor",
        "Dekoduji 0. \"" + kSale + "\"",
        "Prelozeno na \"" + sale.main + "\"",
        "Dekoduji 1. \"" + kInsurer + "\"",
        "Prelozeno na \"" + insurer.main + "\"",
        "             \"" + insurer.second + "\"",
        "Zavren soubor",
        "Ulozeni ukonceno",
    };
    EXPECT_EQ(m_ports->Log, expected);

    // A journal file logs no lines per record.
    m_services = FakeServices{};
    // A fiscal set saves a journal file, so only the start, success and end lines are logged.
    Prepare(true);
    QFile::remove(QString::fromStdString(m_ports->Target));
    ASSERT_EQ(Run(false), Result::Saved);
    EXPECT_EQ(m_ports->Log, (std::vector<std::string>{"nacitam zurnal do souboru " + m_ports->Target,
                                                      "Zurnal v poradku nacten", "Ulozeni ukonceno"}));
}

// An empty or relative stored folder opens the dialog in "/program/"; an absolute one is used with
// a trailing slash added when missing.
TEST_F(JournalReadFlowTest, RemembersTheFolder)
{
    struct Case {
        const char *stored;
        const char *dialogFolder;
    };
    const Case cases[] = {
        {"", "/program/"},
        {"relative/", "/program/"},
        {"/data/journals/", "/data/journals/"},
        {"/data/journals", "/data/journals/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        m_services = FakeServices{};
        Prepare(false);
        m_ports->StoredDir = c.stored;
        // A cancelled dialog leaves the stored folder as it was.
        m_ports->Target.clear(); // cancel: the folder is not written back
        Run(false);
        EXPECT_EQ(m_ports->DialogFolders, std::vector<std::string>{c.dialogFolder});
        EXPECT_EQ(m_ports->StoredDir, c.stored);
    }
    // A completed save stores the target's folder with its trailing slash, and a bare file name
    // has no folder.
    Prepare(false);
    ASSERT_EQ(Run(false), Result::Saved);
    EXPECT_EQ(m_ports->StoredDir, m_dir);
    EXPECT_EQ(JournalReadFlow::FolderOf("name.txt"), "");
}

// Saving into a folder that does not exist fails in both output forms, shows an error naming the
// path, and offers no clearing even though clearing was requested.
TEST_F(JournalReadFlowTest, WriteFailureIsShownAndKeepsNothing)
{
    for (bool sifra : {true, false}) {
        SCOPED_TRACE(sifra ? "journal file" : "plain text");
        m_services = FakeServices{};
        Prepare(false);
        m_ports->Target = m_dir + "no-such-folder/journal.txt";
        EXPECT_EQ(Run(true, sifra), Result::Failed);
        ASSERT_EQ(m_ports->Messages.size(), 1u);
        EXPECT_EQ(m_ports->Messages[0].Kind, "error");
        EXPECT_NE(m_ports->Messages[0].Text.find("no-such-folder"), std::string::npos)
            << m_ports->Messages[0].Text;
        EXPECT_EQ(m_ports->Requests.size(), 1u) << "no clearing after a failed save";
        ExpectBracketsClosed();
    }
}

} // namespace
