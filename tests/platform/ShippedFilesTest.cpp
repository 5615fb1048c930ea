/*
 * Checks where the program looks for the files it ships. DataFolder derives share/vit-manager from
 * the executable's folder, Folders gives the program folder, the executable's folder and the data
 * folder in search order, and Find returns the path in the first listed folder that holds the page
 * as a file. The first test clears the data-folder override for testing and puts it back at the
 * end, so later tests keep their folder.
 */
#include "platform/ShippedFiles.h"
#include "platform/ProgramFolder.h"
#include "support/EnvironmentScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using platform::ShippedFiles;

namespace {

// Folders come back with a trailing slash, so expected paths are built the same way for the string
// comparisons.
std::string Slash(const QString &path)
{
    return path.toStdString() + "/";
}

} // namespace

// An installed program lives in <prefix>/bin and finds what it ships in <prefix>/share/vit-manager;
// the build folder has the same shape.
TEST(ShippedFiles, DataFolderIsBesideTheExecutablesFolder)
{
    // Saved so the override can be restored; without that, later tests would look in the derived
    // folder.
    const std::string testing = ShippedFiles::DataFolder();
    ShippedFiles::SetDataFolderForTesting({});
    const QString bin = QCoreApplication::applicationDirPath();
    // For example, a bin of /x/build/bin gives /x/build/share/vit-manager/ once cleanPath resolves
    // the "..".
    EXPECT_EQ(ShippedFiles::DataFolder(),
              Slash(QDir::cleanPath(bin + QStringLiteral("/../share/vit-manager"))));
    EXPECT_EQ(ShippedFiles::Folders(), (std::vector<std::string>{platform::ProgramFolder::Path(), Slash(bin),
                                                                 ShippedFiles::DataFolder()}));

    // A program folder that is the executable's own folder is searched once.
    {
        // With the environment naming bin as the program folder, only inside this block, the
        // duplicate entry is dropped.
        EnvironmentScope programFolder("VITM_PROGRAM_DIR", bin.toUtf8());
        EXPECT_EQ(ShippedFiles::Folders(),
                  (std::vector<std::string>{Slash(bin), ShippedFiles::DataFolder()}));
    }
    ShippedFiles::SetDataFolderForTesting(testing);
    EXPECT_EQ(ShippedFiles::DataFolder(), testing);
}

TEST(ShippedFiles, FirstFolderHoldingTheFileWins)
{
    QTemporaryDir root;
    const std::string program = Slash(root.path()) + "program/";
    const std::string bin = Slash(root.path()) + "bin/";
    const std::string data = Slash(root.path()) + "share/vit-manager/";
    const std::vector<std::string> folders{program, bin, data};
    const std::string page = "help/cz/sklad/sklad.htm";
    struct Case {
        const char *name;
        std::vector<std::string> holders;
        std::string found;
        bool folderInPlace = false; // the user's folder holds a folder of the page's name
    };
    const Case cases[] = {
        {"nowhere", {}, ""},
        {"only installed", {data}, data},
        {"beside the executable before installed", {bin, data}, bin},
        {"the user's own copy first", {program, bin, data}, program},
        {"a folder in place of the file is no page", {data}, data, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty tree so that no file from an earlier case can be found.
        QDir(root.path()).removeRecursively();
        for (const std::string &folder : folders)
            QDir().mkpath(QString::fromStdString(folder + "help/cz/sklad"));
        for (const std::string &holder : c.holders)
            testing_env::WriteFile(holder + page, "<html></html>");
        // The program folder now holds a folder at the page's path, yet the expected result is the
        // data folder's copy.
        if (c.folderInPlace)
            QDir().mkpath(QString::fromStdString(program + page));
        // An empty expected folder means Find returns an empty string.
        EXPECT_EQ(ShippedFiles::Find(page, folders), c.found.empty() ? std::string() : c.found + page);
    }
}
