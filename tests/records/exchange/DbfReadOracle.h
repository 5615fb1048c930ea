#pragma once

#include <QProcess>
#include <QString>
#include <string>

// Runs a Python snippet with dbfread at hand and returns what it printed; empty when Python
// or dbfread could not run, which fails every comparison against it.
inline std::string RunDbfRead(const QString &code)
{
    QProcess p;
    p.start(QStringLiteral(VITM_DBF_PYTHON), {QStringLiteral("-c"), code});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().toStdString();
}
