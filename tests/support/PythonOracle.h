#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace testing_env {

// Runs a Python snippet and returns what it printed; the codecs of Python serve as the
// independent judge of our code page tables. Empty when Python could not run.
inline std::string RunPython(const QString &code)
{
    QProcess p;
    p.start(QStringLiteral(VITM_PYTHON), {QStringLiteral("-c"), code});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().toStdString();
}

} // namespace testing_env
