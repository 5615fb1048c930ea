/*
 * Keeps named text values of one section in a QSettings store, under the key "section/name". Each
 * call opens a store of its own, unless a Batch on the same thread has put one in the thread-local
 * slot; then every Registry on that thread shares that store until the batch ends and syncs it.
 * Reads return the caller's default when the key is absent. Integers and booleans are stored as
 * decimal text through the string read and write.
 */
#include "platform/Registry.h"

#include "platform/CodePage.h"

#include <QSettings>

namespace platform {

namespace {

// Sections "Ver2" and "Width" give "Ver2/Width", so each section is a QSettings group.
QString Key(const std::string &section, const std::string &name)
{
    return ToQ(section) + QLatin1Char('/') + ToQ(name);
}

std::unique_ptr<QSettings> NewStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Ferrovant"), QStringLiteral("VIT-Manager"));
}

// The slot is per thread, so a Batch on one thread leaves other threads' calls with stores of
// their own. It returns a reference so that Batch can set the slot and later restore it.
QSettings *&BatchStore()
{
    thread_local QSettings *store = nullptr;
    return store;
}

// The batch's store while a batch lives, else one of its own for this call.
class Store {
public:
    // m_own is set only when no batch exists at construction, and it is destroyed at the end of
    // the call.
    Store()
    {
        if (!BatchStore())
            m_own = NewStore();
    }
    QSettings *operator->() const { return m_own ? m_own.get() : BatchStore(); }

private:
    std::unique_ptr<QSettings> m_own;
};

void Write(const std::string &section, const std::string &name, const QString &value)
{
    Store s;
    const QString key = Key(section, name);
    // contains() is checked first because a missing key reads as an empty string; without it,
    // writing "" to a new key would be skipped and the key never created.
    if (s->contains(key) && s->value(key).toString() == value)
        return;
    s->setValue(key, value);
}

} // namespace

Registry::Registry(std::string section) : m_section(std::move(section)) {}

bool Registry::ValueExists(const std::string &name) const
{
    return Store()->contains(Key(m_section, name));
}

std::string Registry::ReadString(const std::string &name, const std::string &def) const
{
    Store s;
    const QString key = Key(m_section, name);
    if (!s->contains(key))
        return def;
    return FromQ(s->value(key).toString());
}

Path Registry::ReadPath(const std::string &name, const Path &def) const
{
    Store s;
    const QString key = Key(m_section, name);
    if (!s->contains(key))
        return def;
    return PathFromQ(s->value(key).toString());
}

int Registry::ReadInteger(const std::string &name, int def) const
{
    Store s;
    const QString key = Key(m_section, name);
    if (!s->contains(key))
        return def;
    bool ok = false;
    // Trimming lets " 42 " read as 42. Empty text, "abc" or a number outside int's range all leave
    // ok false, so the default is returned.
    int v = s->value(key).toString().trimmed().toInt(&ok);
    return ok ? v : def;
}

// Any nonzero integer is true, so "2" reads true. Text that is not a number gives back def.
bool Registry::ReadBool(const std::string &name, bool def) const { return ReadInteger(name, def ? 1 : 0) != 0; }

void Registry::WriteString(const std::string &name, const std::string &value)
{
    Write(m_section, name, ToQ(value));
}

void Registry::WritePath(const std::string &name, const Path &value)
{
    Write(m_section, name, PathToQ(value));
}

void Registry::WriteInteger(const std::string &name, int value) { WriteString(name, std::to_string(value)); }

void Registry::WriteBool(const std::string &name, bool value) { WriteString(name, value ? "1" : "0"); }

void Registry::DeleteValue(const std::string &name)
{
    Store s;
    const QString key = Key(m_section, name);
    if (s->contains(key))
        s->remove(key);
}

// The outer slot is saved before this batch's store is installed, so batches nest and the
// destructor can hand control back.
Registry::Batch::Batch() : m_store(NewStore()), m_outer(BatchStore())
{
    BatchStore() = m_store.get();
}

Registry::Batch::~Batch()
{
    // The slot is restored first, so calls made after this point no longer reach the store being
    // synced.
    BatchStore() = m_outer;
    // An outer batch goes on with its own store; this one's values must be on disk first.
    m_store->sync();
}

} // namespace platform
