#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageGrid.h"
#include "recordsforms/textpages/TextPageInstaller.h"

#include "link/TNastaveni.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> PageRowTexts(const TSoubor &file)
{
    std::vector<std::string> rows;
    for (int r = 0; r < file.RowCount(); ++r)
        rows.push_back(file.Row(r).GetText());
    return rows;
}

// A Czech main window with the text pages installed as the program installs them.
class TextPageWindow : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        shell = std::make_unique<MainRecordsShell>(*form);
        form->resize(1000, 600);
        form->SetFileTreeUser(AllRights());
        pages = InstallTextPages(*shell, *shell);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void Open(std::unique_ptr<TSoubory> set)
    {
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->FileTree().SelectFileNode(24);
        QApplication::processEvents();
    }
    TSoubor &File24() { return *form->OpenSet()->GetSoubor(24); }
    std::string Path(const char *name) const { return dir.path().toStdString() + "/" + name; }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    TextPages pages;
};

} // namespace

TEST_F(TextPageWindow, TranslationFileOfFile24GoesOutAndBackIn)
{
    auto set = NewSet("ECR 22T/24T");
    ASSERT_FALSE(set->PopisTexty.empty());
    Open(std::move(set));
    ASSERT_TRUE(pages.F24Built()->isVisible());
    ScriptedMessages messages;
    pages.F24Built()->VychoziButton->click();
    ASSERT_GT(File24().RowCount(), 0);
    const std::vector<std::string> rows = PageRowTexts(File24());
    EXPECT_TRUE(form->grab().save(ScreenshotPath("text-page-24-main.png")));

    ScriptedFileDialogs dialogs;
    dialogs.Choose(QString::fromStdString(Path("f24.lng")));
    pages.F24Built()->ExportCSVButton->click();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    TDataStream exported(Path("f24.lng"), 0);
    exported.OpenRead();
    EXPECT_EQ(exported.ReadLine(), "ECR 22T/24TZEFAEXPORTFILE24");
    exported.Close();

    Open(NewSet("ECR 22T/24T"));
    ASSERT_EQ(File24().RowCount(), 0);
    dialogs.Choose(QString::fromStdString(Path("f24.lng")));
    pages.F24Built()->ImportCSVButton->click();
    EXPECT_EQ(PageRowTexts(File24()), rows);
    EXPECT_TRUE(form->OpenSet()->Modified);
    EXPECT_EQ(messages.asked.back().icon, QMessageBox::Information);

    // A translation file of another model is refused and changes nothing.
    Open(NewSet("ECR 707T/707TF"));
    pages.F24Built()->VychoziButton->click();
    dialogs.Choose(QString::fromStdString(Path("f707.lng")));
    pages.F24Built()->ExportCSVButton->click();
    Open(NewSet("ECR 22T/24T"));
    pages.F24Built()->VychoziButton->click();
    form->OpenSet()->Modified = false;
    const std::vector<std::string> before = PageRowTexts(File24());
    dialogs.Choose(QString::fromStdString(Path("f707.lng")));
    pages.F24Built()->ImportCSVButton->click();
    EXPECT_EQ(PageRowTexts(File24()), before);
    EXPECT_FALSE(form->OpenSet()->Modified);
    ASSERT_FALSE(messages.asked.empty());
    EXPECT_EQ(messages.asked.back().icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked.back().text.contains(QStringLiteral("#22:")))
        << messages.asked.back().text.toStdString();

    // Another model exchanges file 24 as CSV.
    Open(NewSet("ECR 512T/512TF"));
    ASSERT_EQ(form->ShownFile(), &File24());
    pages.F24Built()->VychoziButton->click();
    dialogs.Choose(QString::fromStdString(Path("f24.csv")));
    pages.F24Built()->ExportCSVButton->click();
    QFile csv(QString::fromStdString(Path("f24.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray first = csv.readLine();
    EXPECT_TRUE(first.endsWith(";\r\n")) << "CSV lines, not an exchange file: " << first.toStdString();
}
