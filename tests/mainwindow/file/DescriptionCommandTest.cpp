// The program description without the main window: a plain-text block goes to the description
// window, an HTML block is written as a page and opened by the desktop, and a language without
// the block (or with a broken count) does nothing.

#include "mainwindow/file/DescriptionCommand.h"

#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"
#include "support/RecordingShellOpener.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DescriptionCommand, WhereTheDescriptionGoes)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, std::string>> strings; // offsets in the block and texts
        std::vector<std::string> shown;                   // lines the window got
        std::string page;                                 // the page written; empty: none
    };
    const Case cases[] = {
        {"plain text", {{0, "2"}, {1, "Plain text"}, {2, "second"}}, {"Plain text", "second"}, ""},
        {"an HTML page", {{0, "2"}, {1, "<html><body>Help"}, {2, "</body></html>"}}, {},
         "<html><body>Help\r\n</body></html>\r\n"},
        {"no block", {}, {}, ""},
        {"a count that is no number", {{0, "two"}, {1, "Plain text"}}, {}, ""},
        {"a count of 0", {{0, "0"}, {1, "Plain text"}}, {}, ""},
    };
    LanguageScope language(27000);
    const std::string page = testing_env::ProgramDir() + "description-test.htm";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(page));
        auto table = std::make_shared<TsvStringTable>();
        for (const auto &[offset, text] : c.strings)
            table->Set(27000 + 10000 + offset, text);
        SetStringTable(table);
        RecordingShellOpener shell;
        std::vector<std::string> shown;
        int windowCalls = 0;
        DescriptionCommand command{platform::Path(page)};
        command.SetWindow([&](const std::vector<std::string> &lines) {
            shown = lines;
            ++windowCalls;
        });
        command.PopisMenuClick();
        SetStringTable(nullptr);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(windowCalls, c.shown.empty() ? 0 : 1);
        if (c.page.empty()) {
            EXPECT_TRUE(shell.opened.isEmpty());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(page)));
        } else {
            EXPECT_EQ(shell.opened, QStringList{QString::fromStdString(page)});
            EXPECT_EQ(testing_env::ReadFile(page), c.page);
        }
    }
    QFile::remove(QString::fromStdString(page));
}

} // namespace
