/*
 * Shared helpers for the closurecli commands: console text conversion and failure output, parsing
 * of register numbers and times, parsing of the per-register options, and console versions of the
 * transfer clock, modem panel and PLU host. ParseRegisterOptions builds on ParseNumber and
 * ParseTime. The console classes pass code page 1250 text through Utf8 before printing.
 * PausePassingClock never waits; Sleep only moves its clock forward.
 */
#include "CliShared.h"

#include "model/editing/RecordSort.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace closurecli {

std::string Utf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}

int Fail(const std::string &utf8)
{
    std::fprintf(stderr, "closurecli: %s\n", utf8.c_str());
    return kFailed;
}

std::int64_t PausePassingClock::NowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The offset added by Sleep is on top of the steady clock: after Sleep(500) twice, NowMs runs
    // 1000 ms ahead of real time.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + m_passed;
}

void PausePassingClock::Sleep(int ms)
{
    // Zero and negative pauses are ignored.
    if (ms > 0)
        m_passed += ms;
}

std::optional<uint32_t> ParseNumber(const std::string &text)
{
    // Ten digits or fewer keeps std::stoull from overflowing. "4294967296" passes this check and
    // is then refused by the range check.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<QDateTime> ParseTime(const std::string &text)
{
    const QString value = QString::fromStdString(text);
    // The "T" form is tried first and the space form second.
    QDateTime at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

std::optional<RegisterOptions> ParseRegisterOptions(int argc, char **argv, RegisterOptionSet accepted)
{
    RegisterOptions options;
    bool haveRegister = false;
    // Options come in pairs from argv[2]. An option with no value after it, an unknown option, or
    // one this command does not accept gives nullopt, and a repeated option keeps its last value.
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--register") {
            const std::optional<uint32_t> number = ParseNumber(value);
            if (!number)
                return std::nullopt;
            options.Register = *number;
            haveRegister = true;
        } else if (option == "--now") {
            options.Now = ParseTime(value);
            if (!options.Now)
                return std::nullopt;
        } else if (option == "--gol" && accepted.CommLog && !value.empty()) {
            options.CommLog = value;
        } else if (option == "--rows" && accepted.Rows) {
            options.Rows = value;
        } else {
            return std::nullopt;
        }
    }
    // --register is the only option that is required.
    if (!haveRegister)
        return std::nullopt;
    return options;
}

void ConsoleModemServices::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void ConsoleModemServices::ShowInformation(const std::string &text)
{
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

void ConsoleModemServices::ShowWarning(const std::string &text)
{
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
}

void ConsolePluHost::Log(const std::string &tag, const std::string &text)
{
    // Errors stays true once a "!!!" line has been logged.
    if (tag == "!!!")
        Errors = true;
    AppendLogFile(tag, text);
    // AppendLogFile gets the text unconverted; only the echo on standard output goes through Utf8.
    if (m_echo)
        std::printf("%s %s\n", tag.c_str(), Utf8(text).c_str());
}

void ConsolePluHost::SortPluFile(TSoubor &file)
{
    RecordSort::Sort(file);
}

} // namespace closurecli
