// What the set-aside step of a closure says about a closure index it cannot read: the cause
// once, in code page 1250 like every log line.

#include "link/TMoneyPokladna.h"
#include "platform/CodePage.h"
#include "records/closures/InterruptedClosures.h"

#include <QDateTime>
#include <QDir>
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
