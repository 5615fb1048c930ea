// What the set-aside step of a closure says about a closure index it cannot read and about
// files it cannot set aside: the cause once, in code page 1250 like every log line.

#include "link/TMoneyPokladna.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "records/closures/InterruptedClosures.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

TEST(InterruptedClosuresLog, ACutIndexIsLoggedOnceInCodePage1250)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    QDir().mkpath(dir.filePath(QStringLiteral("Uzaverky")));
    std::ofstream(folder + "Uzaverky.bin", std::ios::binary) << "cut"; // shorter than one record
    TMoneyPokladna entry;
    entry.Number = 4;
    std::vector<std::string> lines;
    InterruptedClosures::SetAside(folder, entry, QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                                  [&](const std::string &, const std::string &text) { lines.push_back(text); });
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected = platform::FromQ(QString::fromUtf8("končí neúplným záznamem"));
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
}

// A set-aside folder that is a file stops every closure's setting aside: each line says so.
TEST(InterruptedClosuresLog, ASetAsideFolderThatIsAFileIsNamedAsTheCause)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    QDir().mkpath(dir.filePath(QStringLiteral("Uzaverky")));
    QDir().mkpath(dir.filePath(QStringLiteral("Import")));
    std::ofstream(folder + "Uzaverky/Odlozene", std::ios::binary) << "a file";
    std::ofstream(folder + "Uzaverky/P04_20261214_100000.uzv", std::ios::binary) << "closure";
    std::ofstream(folder + "Import/~OZBOZI_P04_20261214_100000.dbf", std::ios::binary) << "table";
    TMoneyPokladna entry;
    entry.Number = 4;
    entry.Import = platform::PathFromQ(dir.filePath(QStringLiteral("Import")));
    std::vector<std::string> lines;
    InterruptedClosures::SetAside(
        folder, entry, QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
        [&](const std::string &, const std::string &text) { lines.push_back(text); });
    ASSERT_EQ(lines.size(), 2u);
    const std::string cause =
        platform::FromQ(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Uzaverky/Odlozene"))) +
                        QString::fromUtf8("\" není složka"));
    for (const std::string &line : lines)
        EXPECT_NE(line.find(cause), std::string::npos) << line;
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Uzaverky/P04_20261214_100000.uzv"))));
}
