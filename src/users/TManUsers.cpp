/*
 * Reads and writes the users file and finds users by name. Load and Save share m_unreadableFile:
 * Load sets it when a file exists but cannot be read and clears it on a good read or a missing
 * file. Save first copies such a file aside, then clears the mark once the new file is written.
 * The helpers in the anonymous namespace build the message texts and the name of that copy.
 */
#include "users/TManUsers.h"

#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

std::string FillIn(std::string text, const std::string &value)
{
    // Only the first "%s" is replaced; a text without one comes back unchanged.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

bool ReadCount(const std::string &line, int &count)
{
    // One to six decimal digits, no sign, so the count is at most 999999: "42" gives 42, while "",
    // "-1" and "12a" fail.
    if (line.empty() || line.size() > 6)
        return false;
    count = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }
    return true;
}

// A native (UTF-8) path as message text.
std::string PathText(const std::string &path)
{
    return platform::FromQ(QString::fromStdString(path));
}

std::string NotUsersFileText(const std::string &fileName)
{
    std::string text = LoadLangString(TManUsers::NotUsersFileStringId);
    // An empty language string falls back to the English text.
    if (text.empty())
        text = "The file \"%s\" is not a users file.";
    return FillIn(text, PathText(fileName));
}

std::string KeepName(const std::string &fileName)
{
    std::string name = fileName + ".bad";
    // The first free name wins: "users.bin.bad", then "users.bin.bad2", "users.bin.bad3" and so
    // on.
    for (int n = 2; QFileInfo::exists(QString::fromStdString(name)); ++n)
        name = fileName + ".bad" + std::to_string(n);
    return name;
}

} // namespace

int TManUsers::FindExact(const std::string &name) const
{
    // Searches from the end so that, among duplicate names, the last one is found; the comparison
    // is exact, unlike NameTaken.
    for (int i = Count() - 1; i >= 0; --i)
        if (Users[static_cast<size_t>(i)].Name == name)
            return i;
    return -1;
}

bool TManUsers::Load(const std::string &fileName, std::string *error)
{
    Users.clear();
    // Nothing to keep aside, so an unreadable mark on this name is dropped.
    if (!QFileInfo::exists(QString::fromStdString(fileName))) {
        if (m_unreadableFile == fileName)
            m_unreadableFile.clear();
        return true;
    }
    // Users are gathered here and moved into Users only after the whole read succeeded, so a
    // failure never leaves a partial list.
    std::vector<TManUser> users;
    bool failed = false;
    std::string fault;
    try {
        TDataStream stream(fileName, 0);
        stream.OpenRead();
        int count = 0;
        // Both the magic line and a valid count must come first; otherwise no user lines are read.
        if (stream.ReadLine() != Magic || !ReadCount(stream.ReadLine(), count)) {
            failed = true;
            fault = NotUsersFileText(fileName);
        }
        for (int i = 0; !failed && i < count; ++i) {
            TManUser user;
            user.Name = stream.ReadLine();
            user.Password = stream.ReadLine();
            user.Rights = stream.ReadLine();
            user.DeniedFiles = stream.ReadLine();
            users.push_back(std::move(user));
        }
        stream.Close();
    } catch (const EDataStreamError &e) {
        failed = true;
        fault = e.what();
    }
    if (failed) {
        // Remembered so that the next Save of this name first copies the unreadable file aside
        // instead of losing it.
        m_unreadableFile = fileName;
        if (error)
            *error = fault;
        return false;
    }
    if (m_unreadableFile == fileName)
        m_unreadableFile.clear();
    Users = std::move(users);
    return true;
}

bool TManUsers::Save(const std::string &fileName, std::string *error, std::string *keptAs)
{
    try {
        // Hashing comes before anything touches the disk: if ForStorage throws, nothing is
        // written, but users already converted keep their stored forms in the list.
        for (TManUser &user : Users)
            user.Password = Hasher.ForStorage(user.Password);
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
        return false;
    }

    const QString target = QString::fromStdString(fileName);
    // The copy is made only when the last failed load was of this very name and the file is still
    // there.
    if (m_unreadableFile == fileName && QFileInfo::exists(target)) {
        const std::string copy = KeepName(fileName);
        QFile file(target);
        if (!file.copy(QString::fromStdString(copy))) {
            if (error)
                *error = PathText(copy) + ": " + platform::FromQ(file.errorString());
            return false;
        }
        if (keptAs)
            *keptAs = copy;
    }

    try {
        TDataStream stream(fileName, 0);
        stream.OpenWrite();
        stream.WriteLine(Magic);
        // The count is written as decimal text, the form ReadCount reads back.
        stream.WriteLine(std::to_string(Users.size()));
        for (const TManUser &user : Users) {
            stream.WriteLine(user.Name);
            stream.WriteLine(user.Password);
            stream.WriteLine(user.Rights);
            stream.WriteLine(user.DeniedFiles);
        }
        stream.Close();
    } catch (const EDataStreamError &e) {
        if (error)
            *error = e.what();
        return false;
    }
    if (m_unreadableFile == fileName)
        m_unreadableFile.clear();
    return true;
}
