#pragma once

#include <QByteArray>
#include <QtGlobal>

// An environment variable set for the life of the object: the value before, or its absence,
// comes back however the test ends (a failed ASSERT included), so that the cases after it in
// the same process see the test environment's own folders.
class EnvironmentScope {
public:
    EnvironmentScope(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentScope()
    {
        if (m_wasSet)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_before;
};
