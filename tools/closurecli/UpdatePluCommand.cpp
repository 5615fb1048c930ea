#include "UpdatePluCommand.h"

#include "CliShared.h"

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

using namespace closurecli;

int Usage()
{
    std::fputs("usage: closurecli update-plu --register N [--now YYYY-MM-DDTHH:MM:SS] [--gol LOG]\n", stderr);
    return kUsage;
}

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
            const std::optional<uint32_t> parsed = ParseNumber(value);
            if (!parsed || *parsed > 999999999u)
                return Usage();
            number = static_cast<int>(*parsed);
        } else if (option == "--now") {
            start = ParseTime(value, false);
            if (!start)
                return Usage();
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

    ConsolePluHost host(true);
    SilentTransfer transfer;
    UpdatePLUAfterAutoClosure(entry, settings, set, transfer, host);
    return host.Errors ? kFailed : kOk;
}
