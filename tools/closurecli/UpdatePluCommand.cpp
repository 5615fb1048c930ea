#include "UpdatePluCommand.h"

#include "link/SilentTransfer.h"
#include "link/TNastaveni.h"
#include "mainwindow/editing/RecordSort.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureQueueRunner.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::string Utf8(const std::string &cp1250) { return platform::ToQ(cp1250).toUtf8().toStdString(); }

int Usage()
{
    std::fputs("usage: closurecli update-plu --register N [--now YYYY-MM-DDTHH:MM:SS] [--gol LOG]\n", stderr);
    return kUsage;
}

int Fail(const std::string &utf8)
{
    std::fprintf(stderr, "closurecli: %s\n", utf8.c_str());
    return kFailed;
}

// The program log, echoed on standard output; no window, so no progress and no flag to show.
class ConsoleHost : public IPluUpdateHost {
public:
    void Log(const std::string &tag, const std::string &text) override
    {
        if (tag == "!!!")
            Errors = true;
        AppendLogFile(tag, text);
        std::printf("%s %s\n", tag.c_str(), Utf8(text).c_str());
    }
    void Progress(const std::string &, int, int) override {}
    void SortPluFile(TSoubor &file) override { RecordSort::Sort(file); }
    void SetCommBusy(bool) override {}
    TMoneyPLUList *SentPlu() override { return &m_sent; }

    bool Errors = false;

private:
    TMoneyPLUList m_sent;
};

} // namespace

int UpdatePluCommand(int argc, char **argv)
{
    std::optional<int> number;
    std::optional<QDateTime> start;
    std::string commLog;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--register") {
            if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
                return Usage();
            number = std::stoi(value);
        } else if (option == "--now") {
            const QDateTime at = QDateTime::fromString(QString::fromStdString(value), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            if (!at.isValid())
                return Usage();
            start = at;
        } else if (option == "--gol") {
            if (value.empty())
                return Usage();
            commLog = value;
        } else {
            return Usage();
        }
    }
    if (!number)
        return Usage();

    // The clock starts at --now and runs on from there.
    QElapsedTimer elapsed;
    elapsed.start();
    if (start)
        platform::SystemEnvironment::SetClockForTesting(
            [at = *start, elapsed]() { return at.addMSecs(elapsed.elapsed()); });
    CommLogFileName = commLog;
    LanguageBase = 12000;

    TNastaveni settings;
    if (!QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile())
        return Fail("no settings file " + TNastaveni::IniFileName());
    const SettingsFileResult loaded = settings.Load();
    if (!loaded.Ok)
        return Fail(Utf8(loaded.MessageText()));
    const TMoneyPokladna *found = settings.FindPokladna(*number);
    if (found == nullptr)
        return Fail("no register entry " + std::to_string(*number));
    if (found->Modem)
        return Fail("register " + std::to_string(*number) + " is reached by modem: dial it in the program");
    const TMoneyPokladna entry = *found;
    settings.IRC = true;
    ClosureQueueRunner::ApplyEntryLink(settings, entry);

    TSoubory set;
    set.ModelName = entry.Type;
    set.Fiscal = entry.Fiskal;
    set.ApplyModel();

    ConsoleHost host;
    SilentTransfer transfer;
    UpdatePLUAfterAutoClosure(entry, settings, set, transfer, host);
    return host.Errors ? kFailed : kOk;
}
