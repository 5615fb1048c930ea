// Exchange tables are found whatever letter case the other program gave their names.

#include "platform/FindFileNoCase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Creates an empty file; a failed open aborts only this helper, so the test's loop carries on with
// the case.
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FindFileNoCase, PicksTheOneFileWhateverItsLetterCase)
{
    // In each case, a files entry ending in '/' becomes a subfolder, and an empty found means the
    // search must return an empty string.
    const struct {
        const char *name;
        std::vector<const char *> files; // in the folder
        const char *wanted;
        const char *found; // "" = none
    } cases[] = {
        {"exact", {"OZBOZI.DBF"}, "OZBOZI.DBF", "OZBOZI.DBF"},
        {"lower case", {"ozbozi.dbf"}, "OZBOZI.DBF", "ozbozi.dbf"},
        {"mixed case", {"Izbozi.Dbf"}, "IZBOZI.DBF", "Izbozi.Dbf"},
        {"asked in lower case", {"MoneyImp.bin"}, "moneyimp.bin", "MoneyImp.bin"},
        {"none", {"OZBOZI_20090203070409.DBF", "IZBOZI.DB"}, "OZBOZI.DBF", ""},
        {"longer name is no match", {"XOZBOZI.DBF"}, "OZBOZI.DBF", ""},
        {"two, exact spelling wins", {"ozbozi.dbf", "OZBOZI.DBF", "Ozbozi.dbf"}, "OZBOZI.DBF", "OZBOZI.DBF"},
        {"exact spelling before byte order", {"OZBOZI.DBF", "ozbozi.dbf"}, "ozbozi.dbf", "ozbozi.dbf"},
        {"two, none exact: byte order", {"ozbozi.dbf", "Ozbozi.Dbf"}, "OZBOZI.DBF", "Ozbozi.Dbf"},
        {"a folder of that name is no file", {"sub/"}, "SUB", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh temporary folder for each case keeps one case's files out of the next, and it is
        // deleted when the iteration ends.
        QTemporaryDir dir;
        for (const char *file : c.files) {
            const QString name = QString::fromUtf8(file);
            if (name.endsWith(QLatin1Char('/')))
                ASSERT_TRUE(QDir(dir.path()).mkdir(name.chopped(1)));
            else
                Touch(dir.filePath(name));
        }
        const std::string folder = dir.path().toStdString();
        // The expected path uses the spelling on disk, e.g. folder "/tmp/x" and found "ozbozi.dbf"
        // give "/tmp/x/ozbozi.dbf".
        const std::string expected = *c.found ? folder + "/" + c.found : std::string();
        EXPECT_EQ(platform::FindFileNoCase(folder, c.wanted), expected);
        // A folder given with a trailing slash must still give a single '/' before the name.
        EXPECT_EQ(platform::FindFileNoCase(folder + "/", c.wanted), expected);
    }
    // A folder that does not exist gives the empty result, as a missing file does.
    EXPECT_EQ(platform::FindFileNoCase("/no/such/folder", "OZBOZI.DBF"), "");
}
