// Users file reader on arbitrary bytes. Loading must end in a list of users or an error with
// an empty list, never a crash or a hang; a list that loads must save and load again to the
// same users, and its passwords must come out as stored forms or empty.
#include "users/TManUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string &ScratchFile()
{
    static const std::string path = QDir::tempPath().toStdString() + "/usersfile_fuzz_" +
                                    std::to_string(QCoreApplication::applicationPid()) + ".bin";
    return path;
}

void Write(const std::string &path, const std::string &bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = ScratchFile();
    Write(path, std::string(reinterpret_cast<const char *>(data), size));

    TManUsers users;
    users.Hasher = PasswordHasher(1, [](unsigned char *buffer, size_t n) {
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<unsigned char>(i);
        return true;
    });
    if (!users.Load(path)) {
        if (users.Count() != 0)
            std::abort();
        QFile::remove(QString::fromStdString(path));
        return 0;
    }
    const std::vector<TManUser> loaded = users.Users;
    std::string error;
    if (!users.Save(path, &error)) {
        QFile::remove(QString::fromStdString(path));
        return 0; // a line too long to write again; the file stays as it was
    }
    TManUsers again;
    if (!again.Load(path) || again.Count() != static_cast<int>(loaded.size()))
        std::abort();
    for (size_t i = 0; i < loaded.size(); ++i) {
        const TManUser &a = loaded[i];
        const TManUser &b = again.Users[i];
        if (a.Name != b.Name || a.Rights != b.Rights || a.DeniedFiles != b.DeniedFiles)
            std::abort();
        if (!b.Password.empty() && !PasswordHasher::IsStoredForm(b.Password))
            std::abort();
        if (a.Password.empty() != b.Password.empty())
            std::abort();
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}
