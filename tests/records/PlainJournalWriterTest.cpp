// The plain journal text: CR LF lines in code page 1250, appended after the old text without a
// separator or written over it whole, and a failed write reported with its cause.

#include "records/journal/PlainJournalWriter.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(PlainJournalWriter, AppendsOrOverwrites)
{
    const std::string path = testing_env::ProgramDir() + "plain-journal.txt";
    testing_env::WriteFile(path, "OLD\r\n");
    PlainJournalWriter append(path, PlainJournalWriter::Mode::Append);
    append.AddLine("PRODEJ \x8A\x9E");
    append.AddLine("");
    append.Commit();
    EXPECT_EQ(testing_env::ReadFile(path), "OLD\r\nPRODEJ \x8A\x9E\r\n\r\n");

    PlainJournalWriter overwrite(path, PlainJournalWriter::Mode::Overwrite);
    overwrite.AddLine("NEW");
    overwrite.Commit();
    EXPECT_EQ(testing_env::ReadFile(path), "NEW\r\n");

    // Appending to a file that is not there yet creates it.
    QFile::remove(QString::fromStdString(path));
    PlainJournalWriter first(path, PlainJournalWriter::Mode::Append);
    first.AddLine("A");
    first.Commit();
    EXPECT_EQ(testing_env::ReadFile(path), "A\r\n");
}

TEST(PlainJournalWriter, FailuresAreReportedAndKeepTheOldFile)
{
    // Overwriting something that is no regular file is refused; it stays as it was.
    const std::string fifo = testing_env::ProgramDir() + "journal-fifo";
    QFile::remove(QString::fromStdString(fifo));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PlainJournalWriter overwrite(fifo, PlainJournalWriter::Mode::Overwrite);
    overwrite.AddLine("X");
    EXPECT_THROW(overwrite.Commit(), EPlainJournalError);
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A full device: the cause is named.
    PlainJournalWriter full("/dev/full", PlainJournalWriter::Mode::Append);
    full.AddLine(std::string(100000, 'X'));
    try {
        full.Commit();
        ADD_FAILURE() << "a write to a full device succeeded";
    } catch (const EPlainJournalError &e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }

    // A folder that does not exist.
    PlainJournalWriter missing(testing_env::ProgramDir() + "none/journal.txt",
                               PlainJournalWriter::Mode::Append);
    missing.AddLine("X");
    EXPECT_THROW(missing.Commit(), EPlainJournalError);
}

} // namespace
