#include "mainwindow/file/DescriptionCommand.h"

#include "mainwindow/CommandLine.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/ShellOpener.h"

#include <QFile>
#include <QString>

#include <exception>

void DescriptionCommand::PopisMenuClick()
{
    constexpr int kDescriptionBlock = 10000;
    const int base = Language::Current().Base();
    auto line = [base](int i) { return LoadLangString(kDescriptionBlock + i, base); };
    try {
        int count = 0;
        // A count that does not parse, or is zero or negative, ends the command with no output.
        if (!CommandLine::ParseInteger(line(0), &count) || count <= 0)
            return;
        const std::string first = line(1);
        // An empty first line also takes the plain-text route.
        if (first.empty() || first[0] != '<') {
            // Without a window callback the plain-text description is dropped quietly.
            if (m_window) {
                std::vector<std::string> lines;
                for (int i = 1; i <= count; ++i)
                    lines.push_back(line(i));
                m_window(lines);
            }
            return;
        }
        const QString target = platform::PathToQ(m_htmlPath);
        QFile file(target);
        // A page that cannot be opened for writing ends the command silently.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        for (int i = 1; i <= count; ++i) {
            const std::string text = line(i) + "\r\n";
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
        file.close();
        widgets::OpenWithShell(target); // errors of the shell are ignored
    } catch (const std::exception &) {
    }
}
