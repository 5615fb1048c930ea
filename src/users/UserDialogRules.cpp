/*
 * Holds the users dialogs' checks and conversions as plain functions over strings and user lists,
 * so they work without any window.
 */
#include "users/UserDialogRules.h"

#include "platform/CzechCase.h"

#include <algorithm>

const std::string UserDialogRules::PasswordPlaceholder("\x01\x02\x03\x04\x05\x06\x0E\x0F", 8);

bool UserDialogRules::IsListedFile(int fileNumber, int group)
{
    static const int excluded[] = {25, 67, 69, 86, 88, 89, 90, 91, 92};
    // Group 0 is never listed, nor is any number in the fixed set above, whatever its group.
    return group != 0 &&
           std::find(std::begin(excluded), std::end(excluded), fileNumber) == std::end(excluded);
}

std::string UserDialogRules::RightsText(const std::array<bool, TManUser::RightCount> &granted)
{
    std::string text;
    // Always eight characters in right order: only the first right granted gives "X" followed by
    // seven blanks.
    for (bool g : granted)
        text.push_back(g ? 'X' : ' ');
    return text;
}

std::string UserDialogRules::DeniedTags(const std::vector<int> &checkedFiles)
{
    std::string tags;
    // Files 3 and 12 give "[03][12]", the form IsFileDenied searches.
    for (int n : checkedFiles)
        tags += TManUser::FileTag(n);
    return tags;
}

bool UserDialogRules::NameTaken(const std::vector<TManUser> &users, const std::string &name, int exceptIndex)
{
    const std::string wanted = UpperCaseCz(name);
    for (size_t i = 0; i < users.size(); ++i)
        if (static_cast<int>(i) != exceptIndex && UpperCaseCz(users[i].Name) == wanted)
            return true;
    return false;
}

bool UserDialogRules::HasManager(const std::vector<TManUser> &users)
{
    return std::any_of(users.begin(), users.end(),
                       [](const TManUser &u) { return u.HasRight(UserRight::Users); });
}

int UserDialogRules::CheckFields(const std::string &name, const std::string &password1,
                                 const std::string &password2)
{
    // The empty name is checked first, so a field set with both faults reports EmptyNameStringId.
    if (name.empty())
        return EmptyNameStringId;
    if (password1 != password2)
        return PasswordsDifferStringId;
    return 0;
}

UserDialogRules::PasswordChange UserDialogRules::ReadPassword(const std::string &password1)
{
    // An untouched placeholder keeps the old password, an emptied field clears it, and anything
    // else becomes the new password.
    if (password1 == PasswordPlaceholder)
        return PasswordChange::Keep;
    return password1.empty() ? PasswordChange::Clear : PasswordChange::Set;
}
