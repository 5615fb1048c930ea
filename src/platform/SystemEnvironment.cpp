#include "platform/SystemEnvironment.h"

#include <QSysInfo>

namespace platform {

namespace {

struct Overrides {
    std::function<QDateTime()> clock;
    std::string computerName;
};

Overrides &Over()
{
    static Overrides o;
    return o;
}

} // namespace

QDateTime SystemEnvironment::Now() { return Over().clock ? Over().clock() : QDateTime::currentDateTime(); }

std::string SystemEnvironment::ComputerName()
{
    if (!Over().computerName.empty())
        return Over().computerName;
    return QSysInfo::machineHostName().toUpper().toStdString();
}

std::string SystemEnvironment::FormatShortDate(const QDate &date)
{
    return QString::asprintf("%d.%d.%04d", date.day(), date.month(), date.year()).toStdString();
}

std::string SystemEnvironment::FormatLongTime(const QTime &time)
{
    return QString::asprintf("%d:%02d:%02d", time.hour(), time.minute(), time.second()).toStdString();
}

std::string SystemEnvironment::FormatDateTime(const QDateTime &dt)
{
    return FormatShortDate(dt.date()) + " " + FormatLongTime(dt.time());
}

void SystemEnvironment::SetClockForTesting(std::function<QDateTime()> clock) { Over().clock = std::move(clock); }
void SystemEnvironment::SetComputerNameForTesting(const std::string &name) { Over().computerName = name; }

} // namespace platform
