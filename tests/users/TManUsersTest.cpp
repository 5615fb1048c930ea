/*
 * Tests the users list and password storage. TManUser decides rights from its rights text and file
 * access from its denied-files text. TManUsers saves and loads a line file made of a header, a
 * count and four lines per user. On save it hashes plain passwords, sets an unreadable file aside
 * before overwriting it, and leaves the old file in place when a write fails. The PasswordHasher
 * tests compare its stored form with Python's PBKDF2, fix which strings count as a stored form,
 * and check that only the exact password verifies.
 */
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/PythonOracle.h"
#include "users/TManUsers.h"
#include "users/UsersTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace users_test;

namespace {

struct RightCase {
    const char *rights;
    int n;
    bool granted;
};

struct DeniedCase {
    const char *denied;
    int file;
    bool isDenied;
};

bool Exists(const std::string &path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

} // namespace

TEST(TManUser, RightsFromTheRightsText)
{
    // Right n is granted only by an uppercase X at position n-1 of the text. A text shorter than
    // n, a lowercase x, a space, or an n outside 1..8 all refuse. For example, " X" grants right 2
    // but not right 1.
    const RightCase cases[] = {
        {"X", 1, true},         {"X", 2, false}, {"X", 5, false},       {"", 1, false},
        {" X", 1, false},       {" X", 2, true}, {"XXXXXXXX", 8, true}, {"XXXXXXXX", 9, false},
        {"XXXXXXXX", 0, false}, {"x", 1, false}, {"       X", 8, true}, {"XXXXXXX ", 8, false},
    };
    for (const RightCase &c : cases)
        EXPECT_EQ(User("a", "", c.rights).HasRight(static_cast<UserRight>(c.n)), c.granted)
            << '"' << c.rights << "\" right " << c.n;
}

TEST(TManUser, DeniedFilesByTagOrAll)
{
    // A file is denied only by a two-digit tag in brackets, matched whole, so [30] does not deny 3
    // and [3] denies nothing. The exact uppercase ALLFILES denies every number.
    const DeniedCase cases[] = {
        {"[03]", 3, true},      {"[30]", 3, false},    {"[03]", 30, false},    {"[03][24]", 24, true},
        {"[03][24]", 2, false}, {"ALLFILES", 1, true}, {"ALLFILES", 99, true}, {"allfiles", 1, false},
        {"", 3, false},         {"[3]", 3, false},
    };
    for (const DeniedCase &c : cases)
        EXPECT_EQ(User("a", "", "", c.denied).IsFileDenied(c.file), c.isDenied)
            << '"' << c.denied << "\" file " << c.file;
}

TEST(TManUser, FileAccessIsDecidedByTheUsersOwnDeniedFiles)
{
    // Two sessions side by side: each user answers for itself.
    const TManUser clerk = User("clerk", "", "", "[05]");
    // Each TManUser holds its own denied text, so the clerk's denial of file 5 has no effect on
    // the other user.
    const TManUser other = User("other", "", "", "");
    EXPECT_FALSE(clerk.CanAccessFile(5));
    EXPECT_TRUE(clerk.CanAccessFile(6));
    EXPECT_TRUE(other.CanAccessFile(5));
    EXPECT_FALSE(clerk.CanReceiveFile(5, 2));
    EXPECT_TRUE(clerk.CanReceiveFile(5, 1)); // programming files are always listed
    // TManUser::AllFiles denies any file number, including one that is not named in a tag.
    EXPECT_FALSE(User("nobody", "", "", TManUser::AllFiles).CanAccessFile(6));
}

TEST(TManUsers, SaveAndLoadKeepEveryUser)
{
    const std::string folder = FreshFolder("roundtrip");
    // Three lists: no users; one user; and three users with code-page bytes in name and password,
    // one with ALLFILES and one with every field empty. Together they cover the byte-level round
    // trip and the empty cases.
    const std::vector<std::vector<TManUser>> lists = {
        {},
        {User("Admin", "", "X       ", "")},
        {User("\x8Eofie", "tajn\xE9", "XXXXXXXX", "[03][24]"),
         User("Pokladn\xED", "", " X  X   ", "ALLFILES"), User("", "", "", "")},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::string file = folder + "users" + std::to_string(i) + ".bin";
        TManUsers users;
        // The fast hasher keeps Save's hashing of plain passwords quick and its salts repeatable.
        users.Hasher = FastHasher();
        users.Users = lists[i];
        std::string error;
        ASSERT_TRUE(users.Save(file, &error)) << error;

        TManUsers loaded;
        ASSERT_TRUE(loaded.Load(file, &error)) << error;
        ASSERT_EQ(loaded.Count(), static_cast<int>(lists[i].size())) << i;
        for (size_t u = 0; u < lists[i].size(); ++u) {
            const TManUser &want = lists[i][u];
            const TManUser &got = loaded.Users[u];
            EXPECT_EQ(got.Name, want.Name);
            EXPECT_EQ(got.Rights, want.Rights);
            EXPECT_EQ(got.DeniedFiles, want.DeniedFiles);
            // The loaded password is compared with the field of the list just saved rather than
            // with want, whose password is plain. Verify then ties it back to the plain password,
            // and an empty password must come back empty.
            EXPECT_EQ(got.Password, users.Users[u].Password); // the stored form as saved
            EXPECT_TRUE(PasswordHasher::Verify(want.Password, got.Password)) << want.Name;
            EXPECT_EQ(got.Password.empty(), want.Password.empty());
        }
        const std::vector<std::string> lines = ReadLines(file);
        // The file holds a header line and a count line, then four lines per user: name, password,
        // rights and denied files. So three users give 2 + 4 × 3 = 14 lines.
        ASSERT_EQ(lines.size(), 2 + 4 * lists[i].size());
        EXPECT_EQ(lines[0], "ZEFAUSERSFILE1");
        EXPECT_EQ(lines[1], std::to_string(lists[i].size()));
    }
}

TEST(TManUsers, MissingFileIsAnEmptyList)
{
    TManUsers users;
    users.Users.push_back(User("x", "", ""));
    // A missing file loads as an empty list and still succeeds; the list held before is dropped.
    EXPECT_TRUE(users.Load(FreshFolder("missing") + "users.bin"));
    EXPECT_EQ(users.Count(), 0);
}

TEST(TManUsers, UnreadableFilesFailWithTheCause)
{
    // The error texts are checked in the language this scope sets, so the English causes below can
    // be found in them.
    LanguageScope english(27000);
    const std::string folder = FreshFolder("unreadable");
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        const char *cause; // part of the error text
    };
    // Each load must fail, empty the list that was held, and name the file in its error. A wrong
    // first line or a count that is not a number reports "is not a users file". The short and
    // empty files are checked only for the file name, because an empty cause is found in any text.
    const Case cases[] = {
        {"wrong-magic", {"ZEFAUSERSFILE2", "1", "a", "", "X", ""}, "is not a users file"},
        {"no-count", {"ZEFAUSERSFILE1", "one"}, "is not a users file"},
        {"short", {"ZEFAUSERSFILE1", "2", "a", "", "X", ""}, ""},
        {"empty", {}, ""},
    };
    for (const Case &c : cases) {
        const std::string file = folder + c.name + ".bin";
        WriteLines(file, c.lines);
        TManUsers users;
        users.Users.push_back(User("left over", "", "X"));
        std::string error;
        EXPECT_FALSE(users.Load(file, &error)) << c.name;
        EXPECT_EQ(users.Count(), 0) << c.name;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(platform::ToQ(error).indexOf(QString::fromStdString(c.name)), -1)
            << c.name << ": " << error;
    }
}

TEST(TManUsers, SavingOverAnUnreadableFileKeepsItFirst)
{
    const std::string folder = FreshFolder("keepbad");
    const std::string file = folder + "users.bin";
    // The first line is not the expected header, so the load fails and the next save first copies
    // the file to file.bad.
    WriteLines(file, {"ZEFAUSERS", "1", "Eva", "", "X", ""});
    const std::string original = testing_env::ReadFile(file);

    TManUsers users;
    users.Hasher = FastHasher();
    ASSERT_FALSE(users.Load(file));
    users.Users.push_back(User("New", "", "X"));
    std::string keptAs;
    // The third argument receives the path under which the unreadable file was kept; it stays
    // empty when nothing was kept.
    ASSERT_TRUE(users.Save(file, nullptr, &keptAs));
    EXPECT_EQ(keptAs, file + ".bad");
    EXPECT_EQ(testing_env::ReadFile(file + ".bad"), original);

    // Saved once, the file is the program's own again: no second copy.
    keptAs.clear();
    ASSERT_TRUE(users.Save(file, nullptr, &keptAs));
    EXPECT_TRUE(keptAs.empty());
    EXPECT_FALSE(Exists(file + ".bad2"));

    // A later unreadable file does not replace the first copy.
    WriteLines(file, {"garbage"});
    ASSERT_FALSE(users.Load(file));
    // .bad still holds the first copy, so the next free name, .bad2, is used and the first copy
    // stays untouched.
    ASSERT_TRUE(users.Save(file, nullptr, &keptAs));
    EXPECT_EQ(keptAs, file + ".bad2");
    EXPECT_EQ(testing_env::ReadFile(file + ".bad"), original);
}

TEST(TManUsers, FailedWriteLeavesTheOldFile)
{
    const std::string folder = FreshFolder("failedwrite");
    const std::string file = folder + "users.bin";
    WriteLines(file, {"ZEFAUSERSFILE1", "1", "Eva", "", "X", ""});
    const std::string original = testing_env::ReadFile(file);

    TManUsers users;
    users.Hasher = FastHasher();
    ASSERT_TRUE(users.Load(file));
    // Save must fail partway and still leave the file on disk byte for byte as it was loaded, with
    // an error text.
    users.Users.push_back(User(std::string(70000, 'a'), "", "")); // longer than a line can hold
    std::string error;
    EXPECT_FALSE(users.Save(file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testing_env::ReadFile(file), original);
}

TEST(TManUsers, OldClearPasswordsAreHashedOnSave)
{
    const std::string folder = FreshFolder("oldplain");
    const std::string file = folder + "users.bin";
    // An older file with three users: two share one plain password and one has none. This shows
    // that hashing salts each password on its own and leaves an empty password empty.
    WriteLines(file, {"ZEFAUSERSFILE1", "3", "Eva", "kobliha", "X", "", "Jan", "kobliha", " X", "", "Ota", "",
                      "", ""});

    TManUsers users;
    users.Hasher = FastHasher();
    ASSERT_TRUE(users.Load(file));
    EXPECT_TRUE(PasswordHasher::Verify("kobliha", users.Users[0].Password)); // compared as it stands
    ASSERT_TRUE(users.Save(file));

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 14u);
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("kobliha"), std::string::npos);
    // Entries 3 and 7 of the read lines are the first two users' password lines, counting the
    // header, the count, then name, password, rights and denied files per user. Entry 11 is the
    // third user's password line.
    EXPECT_TRUE(PasswordHasher::IsStoredForm(lines[3]));
    EXPECT_TRUE(PasswordHasher::IsStoredForm(lines[7]));
    EXPECT_NE(lines[3], lines[7]); // one password, two salts
    EXPECT_EQ(lines[11], "");      // no password stays none

    TManUsers again;
    ASSERT_TRUE(again.Load(file));
    EXPECT_TRUE(PasswordHasher::Verify("kobliha", again.Users[0].Password));
    EXPECT_TRUE(PasswordHasher::Verify("kobliha", again.Users[1].Password));
    // The comparison against the hashed form is case-sensitive too.
    EXPECT_FALSE(PasswordHasher::Verify("Kobliha", again.Users[1].Password));
}

TEST(PasswordHasher, StoredFormEqualsPythonPbkdf2)
{
    const std::string password = "\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"; // "žluťoučký kůň" in code page 1250
    std::string salt;
    // Salt bytes 0xF0 to 0xFF, the same 16 bytes the Python script builds with range(0xF0, 0x100).
    for (int i = 0; i < 16; ++i)
        salt.push_back(static_cast<char>(0xF0 + i));
    // Python's hashlib computes the reference with the same password encoded in cp1250 and 1234
    // iterations. It prints the prefix, the count, the hex salt and the hex hash, joined by dollar
    // signs.
    const std::string python = testing_env::RunPython(
        QStringLiteral("import hashlib\n"
                       "salt = bytes(range(0xF0, 0x100))\n"
                       "pw = '\\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148'.encode('cp1250')\n"
                       "print('$pbkdf2-sha256$1234$' + salt.hex() + '$' + hashlib.pbkdf2_hmac('sha256', pw, "
                       "salt, 1234).hex())\n"));
    ASSERT_FALSE(python.empty()) << "Python did not run";
    // Python's print ends with a newline, so one is appended here and cut off before Verify.
    EXPECT_EQ(PasswordHasher::HashWithSalt(password, salt, 1234) + "\n", python);
    EXPECT_TRUE(PasswordHasher::Verify(password, python.substr(0, python.size() - 1)));
}

TEST(PasswordHasher, OnlyACompleteStoredFormIsOne)
{
    const std::string salt(32, 'a');
    const std::string hash(64, '0');
    const std::string good = "$pbkdf2-sha256$1000$" + salt + "$" + hash;
    struct Case {
        std::string line;
        bool stored;
    };
    // Traced through the cases: the salt must be 32 lowercase hex characters and the hash 64. The
    // count must be a decimal from 1 to 10000000 with no leading zero. The scheme must be
    // pbkdf2-sha256, and nothing may follow or be missing.
    const Case cases[] = {
        {good, true},
        {"$pbkdf2-sha256$600000$" + salt + "$" + hash, true},
        {good + "0", false},
        {good.substr(0, good.size() - 1), false},
        {"$pbkdf2-sha256$0$" + salt + "$" + hash, false},
        {"$pbkdf2-sha256$01000$" + salt + "$" + hash, false},
        {"$pbkdf2-sha256$$" + salt + "$" + hash, false},
        {"$pbkdf2-sha256$10000000$" + salt + "$" + hash, true},
        {"$pbkdf2-sha256$10000001$" + salt + "$" + hash, false}, // above the largest count
        {"$pbkdf2-sha256$1000$" + std::string(32, 'A') + "$" + hash, false},
        {"$pbkdf2-sha256$1000$" + salt + "$" + std::string(64, 'g'), false},
        {"$pbkdf2-sha1$1000$" + salt + "$" + hash, false},
        {"", false},
        {"kobu318", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordHasher::IsStoredForm(c.line), c.stored) << c.line;
}

// Only the password itself logs in, whether the line holds it hashed or still in plain text (an
// older users file before its first save, a plain SupervisorPassword): no prefix of it, the
// empty one included, nothing longer, no other case.
TEST(PasswordHasher, OnlyTheWholePasswordMatchesPlainAndHashed)
{
    const PasswordHasher hasher = FastHasher();
    const struct {
        std::string entered;
        bool match;
    } cases[] = {
        {"kobliha", true},  {"koblihb", false},  {"Kobliha", false},  {"kobli", false},
        {"k", false},       {"", false},         {"koblihax", false}, {"kobliha ", false},
        {"xkobliha", false}, {std::string("kobliha", 8), false},     {"jahoda", false},
    };
    // Each entry is tried against the password stored plain and stored hashed. The literal with
    // length 8 carries its terminating zero byte, so a trailing NUL must not match.
    for (const std::string &stored : {std::string("kobliha"), hasher.Hash("kobliha")})
        for (const auto &c : cases)
            EXPECT_EQ(PasswordHasher::Verify(c.entered, stored), c.match) << stored << " <- " << c.entered;
    // A user without a password: only the empty entry, even against a plain line.
    EXPECT_TRUE(PasswordHasher::Verify("", ""));
    EXPECT_FALSE(PasswordHasher::Verify("a", ""));
    // A single zero byte is not the empty password.
    EXPECT_FALSE(PasswordHasher::Verify(std::string(1, '\0'), ""));
}

TEST(PasswordHasher, EachHashHasItsOwnSaltAndEmptyStaysEmpty)
{
    const PasswordHasher hasher = FastHasher();
    // The hash of an empty password is empty, so a user without a password keeps an empty line.
    // Two hashes of one password differ because each draws a new salt.
    EXPECT_EQ(hasher.Hash(""), "");
    const std::string a = hasher.Hash("heslo");
    const std::string b = hasher.Hash("heslo");
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordHasher::Verify("heslo", a));
    EXPECT_TRUE(PasswordHasher::Verify("heslo", b));
    EXPECT_FALSE(PasswordHasher::Verify("heslo ", a));
    EXPECT_FALSE(PasswordHasher::Verify("", a));
    // ForStorage returns a string that is already a stored form unchanged.
    EXPECT_EQ(hasher.ForStorage(a), a);
    // The stored form carries the hasher's iteration count, which is 1000 for FastHasher.
    EXPECT_EQ(a.substr(0, 20), "$pbkdf2-sha256$1000$");

    // When the random source reports failure, Hash throws std::runtime_error.
    const PasswordHasher broken(10, [](unsigned char *, size_t) { return false; });
    EXPECT_THROW(broken.Hash("heslo"), std::runtime_error);
}
