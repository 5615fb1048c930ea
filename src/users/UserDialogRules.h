#pragma once

#include "users/TManUser.h"

#include <array>
#include <string>
#include <vector>

// The rules behind the users dialog and the dialog of one user, free of windows.
class UserDialogRules {
public:
    static constexpr int PasswordsDifferStringId = 747;
    static constexpr int EmptyNameStringId = 748;
    static constexpr int NameTakenStringId = 754;
    static constexpr int NoManagerStringId = 755;
    static constexpr int DeleteQuestionStringId = 756;

    // Put into both password fields when a user with a password is edited: eight control
    // characters no key produces, so the password itself is never shown. Left as it is, the
    // password stays.
    static const std::string PasswordPlaceholder;

    // Files that the denied-files list never offers.
    static bool IsListedFile(int fileNumber, int group);

    // "X" for each granted right 1..8 in order, a blank otherwise.
    static std::string RightsText(const std::array<bool, TManUser::RightCount> &granted);
    // Tags of the checked files, in list order.
    static std::string DeniedTags(const std::vector<int> &checkedFiles);

    // Is `name` taken by a user other than `exceptIndex` (-1 for a new user), comparing
    // under Czech upper case?
    static bool NameTaken(const std::vector<TManUser> &users, const std::string &name, int exceptIndex);
    // At least one user holds the right to manage users.
    static bool HasManager(const std::vector<TManUser> &users);

    // What the dialog's OK finds wrong with the fields: 0, EmptyNameStringId or
    // PasswordsDifferStringId.
    static int CheckFields(const std::string &name, const std::string &password1,
                           const std::string &password2);

    enum class PasswordChange { Keep, Clear, Set };
    // What the password field means once the fields agree.
    static PasswordChange ReadPassword(const std::string &password1);
};
