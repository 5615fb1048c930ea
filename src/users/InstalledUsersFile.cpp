/*
 * Creates the installation's users file with a single all-rights user. It refuses to write over an
 * existing file.
 */
#include "users/InstalledUsersFile.h"

#include "users/TManUsers.h"

#include <filesystem>
#include <system_error>

namespace InstalledUsersFile {

bool Write(const std::string &fileName, std::string *error)
{
    std::error_code ec;
    // A failed existence check also refuses, so an unknown state never leads to a write.
    if (std::filesystem::exists(std::filesystem::path(fileName), ec) || ec) {
        if (error)
            *error = ec ? ec.message() : "the file exists already";
        return false;
    }
    TManUsers users;
    TManUser admin;
    admin.Name = UserName;
    // One 'X' for each of the RightCount rights.
    admin.Rights = std::string(TManUser::RightCount, 'X');
    users.Users.push_back(admin);
    return users.Save(fileName, error);
}

} // namespace InstalledUsersFile
