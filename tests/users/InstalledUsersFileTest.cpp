/*
 * Checks the users file a new installation gets. Read back through TManUsers, it holds a single
 * admin with every right, no password and no denied files. Writing it never overwrites a file that
 * is already there.
 */
#include "users/InstalledUsersFile.h"
#include "users/UsersTestSupport.h"

#include <gtest/gtest.h>

TEST(InstalledUsersFile, HoldsOneAdminWithEveryRightWhoLogsInWithoutPassword)
{
    const std::string file = users_test::FreshFolder("installed") + "insusers.bin";
    std::string error;
    ASSERT_TRUE(InstalledUsersFile::Write(file, &error)) << error;

    TManUsers users;
    ASSERT_TRUE(users.Load(file, &error)) << error;
    ASSERT_EQ(users.Count(), 1);
    const TManUser &admin = users.Users[0];
    EXPECT_EQ(admin.Name, "Admin");
    EXPECT_TRUE(admin.Password.empty());
    for (int right = 1; right <= TManUser::RightCount; ++right)
        EXPECT_TRUE(admin.HasRight(static_cast<UserRight>(right))) << right;
    EXPECT_TRUE(admin.DeniedFiles.empty());
}

TEST(InstalledUsersFile, NeverReplacesAnExistingFile)
{
    const std::string file = users_test::FreshFolder("installed-existing") + "insusers.bin";
    // A valid header with a count of zero: even a well-formed file must stay byte for byte as it
    // was, and the refusal must come with an error text.
    users_test::WriteLines(file, {"ZEFAUSERSFILE1", "0"});
    const std::string before = testing_env::ReadFile(file);
    std::string error;
    EXPECT_FALSE(InstalledUsersFile::Write(file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing_env::ReadFile(file), before);
}
