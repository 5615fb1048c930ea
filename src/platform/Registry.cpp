#include "platform/Registry.h"

#include "platform/CodePage.h"

#include <QSettings>

namespace platform {

namespace {

QString Key(const std::string &section, const std::string &name)
{
    return ToQ(section) + QLatin1Char('/') + ToQ(name);
}

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ferrovant"),
                     QStringLiteral("VIT-Manager"));
}

} // namespace

Registry::Registry(std::string section) : m_section(std::move(section)) {}

bool Registry::ValueExists(const std::string &name) const { return Store().contains(Key(m_section, name)); }

std::string Registry::ReadString(const std::string &name, const std::string &def) const
{
    QSettings s = Store();
    const QString key = Key(m_section, name);
    if (!s.contains(key))
        return def;
    return FromQ(s.value(key).toString());
}

Path Registry::ReadPath(const std::string &name, const Path &def) const
{
    QSettings s = Store();
    const QString key = Key(m_section, name);
    if (!s.contains(key))
        return def;
    return PathFromQ(s.value(key).toString());
}

int Registry::ReadInteger(const std::string &name, int def) const
{
    QSettings s = Store();
    const QString key = Key(m_section, name);
    if (!s.contains(key))
        return def;
    bool ok = false;
    int v = s.value(key).toString().trimmed().toInt(&ok);
    return ok ? v : def;
}

bool Registry::ReadBool(const std::string &name, bool def) const { return ReadInteger(name, def ? 1 : 0) != 0; }

void Registry::WriteString(const std::string &name, const std::string &value)
{
    QSettings s = Store();
    s.setValue(Key(m_section, name), ToQ(value));
}

void Registry::WritePath(const std::string &name, const Path &value)
{
    QSettings s = Store();
    s.setValue(Key(m_section, name), PathToQ(value));
}

void Registry::WriteInteger(const std::string &name, int value) { WriteString(name, std::to_string(value)); }

void Registry::WriteBool(const std::string &name, bool value) { WriteString(name, value ? "1" : "0"); }

void Registry::DeleteValue(const std::string &name)
{
    QSettings s = Store();
    s.remove(Key(m_section, name));
}

} // namespace platform
