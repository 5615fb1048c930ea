#include "support/AllRights.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/GrabbedScreenshot.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using table_test::SaveGrab;

// Pictures of the tables as the user sees them, saved for a look by eye (build/screenshots):
// the PLU table with a double-size letter and file 6 with its settings column.
TEST(TableScreenshots, PluTableAndClerksWithTheirLinkColumn)
{
    LanguageScope language(27000);
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    {
        auto set = ShopSet("ECR 904F");
        TSoubor *plu = set->GetSoubor(3);
        const char *names[] = {"^AB", "ROHL\xCDK", "^M^L^E^K^O 1l",
                               "CHL\xC9"
                               "B",
                               "~LNOT A HEADING"};
        for (int r = 0; r < 5; ++r) {
            TRadek &row = plu->AddRow(-1, "");
            row.SetCell(1, std::to_string(8590000 + r));
            row.SetCell(2, names[r]);
        }
        TSoubor *clerks = set->GetSoubor(6);
        for (const char *name : {"ANNA", "PETR", "^J^A^N"}) {
            TRadek &row = clerks->AddRow(-1, "");
            row.SetCell(1, name);
        }
        TMainForm form;
        form.SetFileTreeUser(AllRights());
        form.resize(1220, 560);
        form.SetOpenSet(std::move(set));
        form.BuildFileTree();
        form.show();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        tree->expandItem(form.FileTree().Group1Node());
        tree->setCurrentItem(form.FileTree().PluNode());
        QApplication::processEvents();
        const QImage pluImage = SaveGrab(form, "table-plu.png");
        auto *grid = form.findChild<QTableView *>(QStringLiteral("DataGrid"));
        EXPECT_GT(grid->viewport()->width(), 300);
        tree->setCurrentItem(form.FileTree().FileNode(6));
        QApplication::processEvents();
        const QImage clerkImage = SaveGrab(form, "table-clerks.png");
        EXPECT_NE(pluImage, clerkImage);
    }
}

} // namespace
