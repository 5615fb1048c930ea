#include "model/text/AppLog.h"

#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemEnvironment.h"

#include <QThread>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string TwoWithBlank(int v) { return v < 10 ? " " + std::to_string(v) : std::to_string(v); }

bool AppendLine(const std::string &path, const std::string &line, std::string *error)
{
    std::ofstream f(path, std::ios::binary | std::ios::app);
    if (f)
        f << line << "\r\n";
    if (f)
        f.flush();
    if (!f) {
        if (error)
            *error = "Cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string AppLogFileName()
{
    return platform::ProgramFolder::Path() + platform::ProgramFolder::ExecutableBaseName() + "Log.txt";
}

std::string FormatAppLogLine(const std::string &tag, const std::string &text)
{
    using platform::SystemEnvironment;
    const QDateTime now = SystemEnvironment::Now();
    std::string line = PadRightTo(SystemEnvironment::ComputerName().substr(0, 15), 16);
    line += TwoWithBlank(now.date().day()) + "." + TwoWithBlank(now.date().month()) + "." +
            IntToZeroPaddedStr(now.date().year(), 4) + " ";
    line += TwoWithBlank(now.time().hour()) + ":" + IntToZeroPaddedStr(now.time().minute(), 2) + ":" +
            IntToZeroPaddedStr(now.time().second(), 2) + " ";
    line += tag + " " + text;
    for (char &c : line)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return line;
}

bool AppendLogFile(const std::string &tag, const std::string &text, std::string *error)
{
    return AppendLine(AppLogFileName(), FormatAppLogLine(tag, text), error);
}

void WriteCommLog(const std::string &text, const std::string &data, int delayMs)
{
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
    const CommLog &log = CommLog::Current();
    if (!log.Enabled())
        return;
    std::string line;
    for (unsigned char c : data)
        line += ByteToHexPair(c) + " ";
    line += text + " " + platform::SystemEnvironment::FormatDateTime(platform::SystemEnvironment::Now());
    AppendLine(log.FileName(), line, nullptr);
}
