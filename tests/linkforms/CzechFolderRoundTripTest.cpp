// Every folder field of the register window with Czech letters in its name: picked with its
// "..." button, accepted with OK, written to the settings file, read back and shown again, it
// must still name the folder that was picked.

#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "linkforms/TPokladnaDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Two levels deep, both with Czech letters; SetUp creates it inside the temporary folder so the
// later is_directory check can pass.
const QString CzechFolder = QStringLiteral("Účetnictví/Žluťoučký kůň");

// Member pointers for one folder: its browse button and edit box in the dialog, its field in
// RegisterFields, its entry in TMoneyPokladna and its key in the settings file, so one loop body
// checks export and import alike.
struct FolderField {
    const char *name;
    QPushButton *TPokladnaDialog::*button;
    QLineEdit *TPokladnaDialog::*edit;
    platform::Path RegisterFields::*field;
    platform::Path TMoneyPokladna::*entry;
    const char *iniKey;
};

const FolderField FolderFields[] = {
    {"export", &TPokladnaDialog::ExportMoneyButton, &TPokladnaDialog::ExportMoneyEdit,
     &RegisterFields::ExportFolder, &TMoneyPokladna::Export, "ECR1Export="},
    {"import", &TPokladnaDialog::ImportMoneyButton, &TPokladnaDialog::ImportMoneyEdit,
     &RegisterFields::ImportFolder, &TMoneyPokladna::Import, "ECR1Import="},
};

// A complete TCP/IP register whose folders differ from the picked one, so a passing test shows
// that the pick replaced them.
RegisterFields NewRegister()
{
    RegisterFields f = RegisterFields::ForNewRegister(0);
    f.Name = "Bar";
    f.ModelIndex = 5;
    f.Link = LinkFields::Tcpip;
    f.IPAddress = "192.168.1.10";
    f.IPPortText = "14000";
    f.ExportFolder = platform::Path("/srv/money/export");
    f.ImportFolder = platform::Path("/srv/money/import");
    return f;
}

class CzechFolders : public testing::Test {
protected:
    // Czech language (12000) for the whole test; declared before m_dir and m_folder, it is built
    // first and destroyed last.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(CzechFolder);
        // mkpath creates both levels of the Czech path in one call.
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }
    void TearDown() override
    {
        // Save writes the file at TNastaveni::IniFileName(); removing it keeps one test's settings
        // from reaching the next.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace

TEST_F(CzechFolders, RegisterWindowFolderSurvivesDialogAndSettingsFile)
{
    for (const FolderField &c : FolderFields) {
        SCOPED_TRACE(c.name);
        TPokladnaDialog picked;
        picked.SetFields(NewRegister());
        // The browse hook hands back the Czech folder and returns true, as an accepted picker
        // would, so no real folder dialog opens.
        picked.BrowseFolder = [&](QWidget *, const QString &, QString &folder) {
            folder = m_folder;
            return true;
        };
        (picked.*c.button)->click();
        EXPECT_EQ((picked.*c.edit)->text(), m_folder);
        ScriptedMessages messages;
        // ScriptedMessages records every message box; an empty list after OK means the fields
        // passed without a warning.
        picked.OKButtonClick();
        EXPECT_TRUE(messages.asked.empty());
        ASSERT_EQ(picked.result(), QDialog::Accepted);
        const RegisterFields fields = picked.GetFields();
        EXPECT_EQ(fields.*c.field, platform::PathFromQ(m_folder));

        TNastaveni settings;
        TMoneyPokladna entry;
        // Turns the dialog's fields into the register entry that the settings file stores.
        fields.ToRegister(entry);
        EXPECT_TRUE(std::filesystem::is_directory((entry.*c.entry).Fs()));
        settings.MoneyPokladny.push_back(entry);
        ASSERT_TRUE(settings.Save().Ok);
        // The settings file keeps its folders in code page 1250, the letters intact.
        const std::string ini = testing_env::ReadFile(TNastaveni::IniFileName());
        // Expected line: the key, the folder as platform::FromQ converts it, then CRLF; a match
        // shows the letters were written as they are.
        EXPECT_NE(ini.find(c.iniKey + platform::FromQ(m_folder) + "\r\n"), std::string::npos) << ini;

        TNastaveni loaded;
        ASSERT_TRUE(loaded.Load().Ok);
        ASSERT_EQ(loaded.MoneyPokladny.size(), 1u);
        // The loaded path must equal the saved one exactly before it goes back through
        // FromRegister into a fresh dialog.
        EXPECT_EQ(loaded.MoneyPokladny[0].*c.entry, entry.*c.entry);
        TPokladnaDialog shown;
        shown.SetFields(RegisterFields::FromRegister(loaded.MoneyPokladny[0]));
        EXPECT_EQ((shown.*c.edit)->text(), m_folder);
        EXPECT_EQ(shown.GetFields().*c.field, fields.*c.field);
    }
}
