#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <type_traits>

using platform::Path;

namespace {

// A path cannot slip into register text, nor register text into a path, without a written-out
// crossing: these would compile with std::string or std::filesystem::path as the path type.
static_assert(!std::is_convertible_v<Path, std::string>);
static_assert(!std::is_convertible_v<std::string, Path>);
static_assert(!std::is_convertible_v<const char *, Path>);
template <typename T> concept ShownAsRegisterText = requires(const T &value) { platform::ToQ(value); };
template <typename T> concept ShownAsPath = requires(const T &value) { platform::PathToQ(value); };
template <typename T> concept TakesPathFromQ = requires(const QString &q, T &value) { value = platform::PathFromQ(q); };
static_assert(ShownAsRegisterText<std::string> && !ShownAsRegisterText<Path>);
static_assert(ShownAsPath<Path> && !ShownAsPath<std::string>);
static_assert(TakesPathFromQ<Path> && !TakesPathFromQ<std::string>);

const QString CzechFolder = QStringLiteral("Účetnictví/Žluťoučký kůň");

TEST(PathTest, CzechFolderCrossesTheQtEdgeWhole)
{
    const Path path = platform::PathFromQ(CzechFolder);
    EXPECT_EQ(path.Native(), CzechFolder.toStdString()); // the file system's UTF-8 bytes
    EXPECT_EQ(platform::PathToQ(path), CzechFolder);
    EXPECT_EQ(platform::PathFromQ(platform::PathToQ(path)), path);
}

TEST(PathTest, RegisterTextHelperWouldDamageThatFolder)
{
    // What the register text helpers make of a UTF-8 folder: the fault the path type rules out.
    EXPECT_NE(platform::ToQ(CzechFolder.toStdString()), CzechFolder);
    const Path path = platform::PathFromQ(CzechFolder);
    EXPECT_NE(platform::FromQ(platform::PathToQ(path)), path.Native());
}

TEST(PathTest, FolderMadeFromQtIsTheOneTheFileFunctionsFind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(CzechFolder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const Path path = platform::PathFromQ(folder);
    EXPECT_TRUE(std::filesystem::is_directory(path.Fs()));
    std::ofstream(path.Fs() / "OZBOZI.DBF") << "x";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/OZBOZI.DBF")));
    EXPECT_EQ(Path(path.Fs()), path);
}

// Every folder the program remembers in the registry: the journal folder (saving, printing and
// the card reader's journal), the card reader's files, the receipt backup's target and the
// folders of the table exports and imports.
TEST(PathTest, RememberedFoldersKeepTheirLettersInTheRegistry)
{
    const QString folder = QString::fromStdString(testing_env::ProgramDir()) + CzechFolder + QLatin1Char('/');
    const Path path = platform::PathFromQ(folder);
    for (const char *name : {"ZurnalDir", "MMCReader", "ZalohaLekar", "ImportCSV", "ExportCSV", "ImportLNG",
                             "ExportLNG"}) {
        SCOPED_TRACE(name);
        platform::Registry("Ver2").WritePath(name, path);
        const platform::Registry again("Ver2");
        EXPECT_EQ(again.ReadPath(name), path);
        // Stored as the folder's own letters: a reader of the value as text sees the folder.
        EXPECT_EQ(platform::ToQ(again.ReadString(name)), folder);
        // A folder an older version wrote as text reads back as the same path.
        platform::Registry("Ver2").WriteString(name, platform::FromQ(folder));
        EXPECT_EQ(again.ReadPath(name), path);
        platform::Registry("Ver2").DeleteValue(name);
        EXPECT_EQ(again.ReadPath(name, Path("/default/")), Path("/default/"));
    }
}

} // namespace
