/*
 * Shared helpers for the users tests: a hasher with predictable salts, a clean folder per test,
 * raw line access to users files, a builder for users, and scoped registry values for the
 * supervisor login.
 */
#pragma once

#include "model/formats/TDataStream.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"
#include "users/PasswordHasher.h"
#include "users/TManUsers.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace users_test {

constexpr int FastIterations = 1000;

// A hasher with a small count and salts that count up from `seed`, so runs repeat.
inline PasswordHasher FastHasher(unsigned char seed = 1)
{
    // The counter lives in a shared_ptr, so every copy of the hasher draws from one sequence. With
    // seed 1 and 16-byte salts, the first salt is bytes 1 to 16 and the next 17 to 32; the counter
    // wraps after 255.
    auto next = std::make_shared<unsigned char>(seed);
    return PasswordHasher(FastIterations, [next](unsigned char *buffer, size_t size) {
        for (size_t i = 0; i < size; ++i)
            buffer[i] = static_cast<unsigned char>((*next)++);
        return true;
    });
}

// A fresh folder below the program folder for one test.
inline std::string FreshFolder(const std::string &name)
{
    const std::string path = testing_env::ProgramDir() + name + "/";
    // Removing the folder first means a name used twice in one run still starts empty.
    QDir(QString::fromStdString(path)).removeRecursively();
    QDir().mkpath(QString::fromStdString(path));
    return path;
}

inline void WriteLines(const std::string &path, const std::vector<std::string> &lines)
{
    // Lines go through the program's own stream class, so the tests write and read the same line
    // format that Load and Save use.
    TDataStream stream(path, 0);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
}

inline std::vector<std::string> ReadLines(const std::string &path)
{
    TDataStream stream(path, 0);
    stream.OpenRead();
    std::vector<std::string> lines;
    while (!stream.AtEnd())
        lines.push_back(stream.ReadLine());
    return lines;
}

inline TManUser User(std::string name, std::string password, std::string rights, std::string denied = {})
{
    TManUser user;
    user.Name = std::move(name);
    user.Password = std::move(password);
    user.Rights = std::move(rights);
    user.DeniedFiles = std::move(denied);
    return user;
}

// The registry values of the service login for one test, removed afterwards.
class SupervisorInRegistry {
public:
    SupervisorInRegistry(const std::string &login, const std::string &password)
    {
        platform::Registry registry;
        registry.WriteString("SupervisorLogin", login);
        registry.WriteString("SupervisorPassword", password);
    }
    ~SupervisorInRegistry()
    {
        platform::Registry registry;
        registry.DeleteValue("SupervisorLogin");
        registry.DeleteValue("SupervisorPassword");
    }
};

} // namespace users_test
