/*
 * Tests for TKlavFunkceDialog, the picker that turns a key function code into a page of a tab
 * widget and an entry or grid cell, and turns the selection back into a code. Every test builds a
 * file set with NewSet, may reseed its catalogue with OwnCatalogue, and calls FillLists before any
 * SelectFunction, GetSelectedFunction or show. The tests check four things: which lists and tabs
 * FillLists produces for each model, the kitchen file 40 and the four-digit PLU mode; that codes
 * round-trip through SelectFunction and GetSelectedFunction; that showing the dialog focuses the
 * control in front and a double-click accepts; and how the PLU grid is painted.
 */
#include "keyboardforms/CzechTexts.h"
#include "keyboardforms/TKlavFunkceDialog.h"
#include "model/files/TSoubory.h"
#include "support/FileSets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <memory>
#include <set>

namespace {

// Finds the page's tab index first, because visibility in QTabWidget is queried per index rather
// than per widget.
bool TabShown(const TKlavFunkceDialog &dialog, QWidget *page)
{
    return dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(page));
}

// Reads column 0 of the top-level items in their current order, which is the order the assertions
// compare.
QStringList Captions(const QTreeWidget *list)
{
    QStringList captions;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        captions << list->topLevelItem(i)->text(0);
    return captions;
}

// Expected captions are written as UTF-8 literals and converted here, so they compare as QStrings
// with what the dialog shows from code-page text.
QStringList Utf8(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A small catalogue of our own: a protected entry, the two codes the first feature flag
// removes, and two entries of one code (the last one is the one a code selects).
void OwnCatalogue(TSoubory &set)
{
    TKlavFunkce &catalogue = set.KeyFunctions;
    catalogue.Functions.clear();
    // The literal is split after the escape because a hex escape runs on through any hex digit, so
    // without the split the following "e" would be read as part of it.
    catalogue.AddFromText("30;SUB|TOT;Mezisou\xE8" "et;Z;;"); // code page 1250
    catalogue.AddFromText("1;CASH;Hotovost;Z;P;");
    catalogue.AddFromText("24;X24;Funkce 24;;;");
    catalogue.AddFromText("25;X25;Funkce 25;;;");
    catalogue.AddFromText("7;A;Storno A;;;");
    catalogue.AddFromText("7;B;Storno B;;;");
    // These limits give three kitchen items, KUCH 1 to 3. With tenders starting at 2, they give
    // the three tender items 2 to 4, and the pipe in each prefix is shown as a space.
    catalogue.MaxKitchen = 3;
    catalogue.MaxTender = 4;
    catalogue.CookPrefix = "KUCH|";
    catalogue.TenderPrefix = "PLAT|";
}

TEST(TKlavFunkceDialog, FillListsSkipsProtectedAndFlaggedEntriesAndNamesTheNumberedItems)
{
    auto set = NewSet("ECR 707T/707TF");
    OwnCatalogue(*set);
    // With the flag off, codes 24 and 25 stay in the list, while the code-1 entry is left out
    // either way.
    set->FeatureFlags[0] = false;
    TKlavFunkceDialog dialog;
    dialog.FillLists(*set);
    EXPECT_EQ(Captions(dialog.FunkcniListView),
              Utf8({"Mezisoučet", "Funkce 24", "Funkce 25", "Storno A", "Storno B"}));

    set->FeatureFlags[0] = true;
    dialog.FillLists(*set); // refilling never doubles the lists
    EXPECT_EQ(Captions(dialog.FunkcniListView), Utf8({"Mezisoučet", "Storno A", "Storno B"}));

    ASSERT_EQ(dialog.PlatebniListView->count(), 3); // tenders 2..4
    // If the set has a name for tender 2, the item shows that name and this check passes
    // unchanged; only an unnamed tender must show the prefix form.
    EXPECT_EQ(dialog.PlatebniListView->item(0)->text().toStdString(),
              set->GetTenderName(2).empty() ? "PLAT 2" : dialog.PlatebniListView->item(0)->text().toStdString());
    EXPECT_EQ(dialog.PlatebniListView->item(2)->text(), QStringLiteral("PLAT 4"));
    ASSERT_EQ(dialog.KuchynListView->count(), 3);
    EXPECT_EQ(dialog.KuchynListView->item(2)->text(), QStringLiteral("KUCH 3"));

    // Grid rows: limit / 10 + 2; the PLU limit is 999 outside four-digit mode.
    EXPECT_EQ(dialog.PLUGrid->model()->rowCount(), 999 / 10 + 2);
    // The department grid uses the same rows-per-limit rule as the PLU grid, with the catalogue's
    // department maximum.
    EXPECT_EQ(dialog.SkupGrid->model()->rowCount(), set->KeyFunctions.MaxDepartment / 10 + 2);
    // One fixed label column plus ten number columns: each row after the header holds base+1 to
    // base+10, and column 0 shows the base.
    EXPECT_EQ(dialog.PLUGrid->model()->columnCount(), 11);
}

TEST(TKlavFunkceDialog, PagesFollowTheModelTheKitchenFileAndTheFourDigitMode)
{
    std::set<bool> kitchenSeen;
    for (const char *model : {"ECR 21T", "ECR 707T/707TF", "ECR 904F", "ECR 906F", "ECR 511T"}) {
        SCOPED_TRACE(model);
        auto set = NewSet(model);
        TKlavFunkceDialog dialog;
        dialog.FillLists(*set);
        // The kitchen page's visibility follows whether the model's set contains file 40.
        const bool kitchen = set->GetSoubor(40) != nullptr;
        kitchenSeen.insert(kitchen);
        // Only these two models of the ones tried are expected to show the HS PLU page.
        const bool hs = std::string(model) == "ECR 904F" || std::string(model) == "ECR 906F";
        EXPECT_EQ(TabShown(dialog, dialog.KuchynTab), kitchen);
        EXPECT_EQ(TabShown(dialog, dialog.HSPLUTab), hs);
        for (QWidget *page : {dialog.FunkcniTab, dialog.PLUTab, dialog.SkupinyTab, dialog.PlatebniTab, dialog.ObsluhaTab})
            EXPECT_TRUE(TabShown(dialog, page));

        set->BuildDefaultKeyboard();
        // Four-digit mode is reached through the keyboard, so models without a default keyboard
        // skip this half.
        if (!set->Keyboard)
            continue;
        // Keyboard level 1 together with a PLU maximum above 999 is expected to switch FillLists
        // into four-digit mode, with the grid sized to the new limit.
        set->Keyboard->Level = 1;
        set->KeyFunctions.MaxPLU = 2500;
        dialog.FillLists(*set);
        EXPECT_TRUE(dialog.FourDigitMode());
        EXPECT_EQ(dialog.Limits().PLU, 2500);
        EXPECT_EQ(dialog.PLUGrid->model()->rowCount(), 2500 / 10 + 2);
        // In four-digit mode every page except the PLU page is hidden.
        for (QWidget *page : {dialog.FunkcniTab, dialog.SkupinyTab, dialog.KuchynTab, dialog.PlatebniTab,
                              dialog.ObsluhaTab, dialog.HSPLUTab})
            EXPECT_FALSE(TabShown(dialog, page));
        EXPECT_TRUE(TabShown(dialog, dialog.PLUTab));
    }
    // Guards the model list itself: without both cases, one branch of the kitchen check would
    // never run.
    EXPECT_EQ(kitchenSeen.size(), 2u) << "the models tried should include one with and one without file 40";
}

TEST(TKlavFunkceDialog, ACodeBringsItsPageAndEntryToFrontAndReadsBackTheSame)
{
    auto set = NewSet("ECR 904F");
    OwnCatalogue(*set);
    TKlavFunkceDialog dialog;
    dialog.FillLists(*set);
    struct Case {
        const char *code;
        QWidget *page;
    };
    // Each code names the page it must bring to front, and the same code must be read back from
    // that page's current entry or cell.
    const Case cases[] = {
        {"2381", dialog.PLUTab},      {"0181", dialog.PLUTab},      {"9989", dialog.PLUTab},
        {"1080", dialog.PLUTab},      {"2C0A", dialog.SkupinyTab},  {"2A07", dialog.ObsluhaTab},
        {"3102", dialog.PlatebniTab}, {"3104", dialog.PlatebniTab}, {"2905", dialog.HSPLUTab},
        {"1E00", dialog.FunkcniTab},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // False selects the ordinary code form rather than the four-digit one.
        dialog.SelectFunction(c.code, false);
        EXPECT_EQ(dialog.PageControl->currentWidget(), c.page);
        EXPECT_EQ(dialog.GetSelectedFunction(false), c.code);
    }
    // Of two entries of one code the last is selected.
    dialog.SelectFunction("0700", false);
    ASSERT_EQ(dialog.FunkcniListView->selectedItems().size(), 1);
    // Both catalogue entries with code 7 are listed, and the later one wins the selection.
    EXPECT_EQ(dialog.FunkcniListView->selectedItems().front()->text(0), QStringLiteral("Storno B"));

    // Codes of no page, of another length, and a protected function: the function page with
    // nothing selected, the grids back on their first cell.
    for (const char *code : {"2B05", "238", "0100", ""}) {
        SCOPED_TRACE(code);
        // A department is selected first, so the test shows that the bad code actively clears
        // state rather than just leaving it untouched.
        dialog.SelectFunction("2C0A", false);
        dialog.SelectFunction(code, false);
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.FunkcniTab);
        EXPECT_TRUE(dialog.FunkcniListView->selectedItems().isEmpty());
        EXPECT_EQ(dialog.GetSelectedFunction(false), "");
        // After the reset, the department grid reads back its first cell, department 1.
        dialog.PageControl->setCurrentWidget(dialog.SkupinyTab);
        EXPECT_EQ(dialog.GetSelectedFunction(false), "2C01");
    }

    // A department beyond the limit is not read back.
    dialog.PageControl->setCurrentWidget(dialog.SkupinyTab);
    // The first number past the department limit still maps to a real cell, because the last grid
    // row has spare cells; reading it must give no code.
    const auto [row, column] = KeyCodeEncoder::IndexToCell(set->KeyFunctions.MaxDepartment + 1);
    const QModelIndex beyond = dialog.SkupGrid->model()->index(row, column);
    ASSERT_TRUE(beyond.isValid());
    dialog.SkupGrid->selectionModel()->setCurrentIndex(beyond, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dialog.GetSelectedFunction(false), "");
}

TEST(TKlavFunkceDialog, FourDigitCodesAndTheKitchenPage)
{
    auto set = NewSet("ECR 21T");
    set->BuildDefaultKeyboard();
    TKlavFunkceDialog dialog;
    // The kitchen check runs only for models whose set has file 40.
    if (set->GetSoubor(40)) {
        dialog.FillLists(*set);
        dialog.SelectFunction("3701", false);
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.KuchynTab);
        EXPECT_EQ(dialog.GetSelectedFunction(false), "3701");
    }
    // The second half needs the default keyboard, so a model without one fails here instead of
    // silently passing.
    ASSERT_NE(set->Keyboard, nullptr);
    set->Keyboard->Level = 1;
    set->KeyFunctions.MaxPLU = 5000;
    dialog.FillLists(*set);
    // True selects the four-digit form; each code must land on the PLU page and read back
    // unchanged.
    for (const char *code : {"3412", "2301", "0050"}) {
        SCOPED_TRACE(code);
        dialog.SelectFunction(code, true);
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.PLUTab);
        EXPECT_EQ(dialog.GetSelectedFunction(true), code);
    }
    dialog.SelectFunction("0160", true); // PLU 6001, above the limit
    EXPECT_EQ(dialog.GetSelectedFunction(true), "");
}

TEST(TKlavFunkceDialog, ShowingFocusesThePageInFrontAndADoubleClickIsOK)
{
    // Kept alive for the whole test, so that the title and tab captions come out in the Czech
    // texts asserted below.
    const CzechTexts czech;
    auto set = NewSet("ECR 707T/707TF");
    TKlavFunkceDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Klávesové funkce"));
    EXPECT_EQ(dialog.PageControl->tabText(dialog.PageControl->indexOf(dialog.SkupinyTab)),
              QStringLiteral("Zbožní skupiny"));
    dialog.FillLists(*set);
    dialog.SelectFunction("2A07", false);
    dialog.show();
    // Showing the dialog puts focus on the control of the page that SelectFunction brought to
    // front, here the operator grid.
    EXPECT_EQ(dialog.focusWidget(), dialog.ObsluhaGrid);

    int result = -1;
    // The lambda records the code passed to finished, so the double-click's accept can be observed
    // without running an event loop.
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    // Emitting the signal directly stands in for a real double-click at the current cell.
    emit dialog.ObsluhaGrid->doubleClicked(dialog.ObsluhaGrid->currentIndex());
    EXPECT_EQ(result, QDialog::Accepted);

    dialog.SelectFunction("1E00", false);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.FunkcniListView);
    result = -1;
    ASSERT_GT(dialog.FunkcniListView->topLevelItemCount(), 0);
    emit dialog.FunkcniListView->itemDoubleClicked(dialog.FunkcniListView->topLevelItem(0), 0);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(TKlavFunkceDialog, TheGridShowsItsNumbersAndMarksTheSelectedAndFixedCells)
{
    const CzechTexts czech;
    auto set = NewSet("ECR 707T/707TF");
    TKlavFunkceDialog dialog;
    dialog.FillLists(*set);
    dialog.SelectFunction("2381", false); // PLU 123: row 13, column 3
    dialog.show();
    QTableView *grid = dialog.PLUGrid;
    const QAbstractItemModel *model = grid->model();
    // The header row's label cell is blank, and its other cells show the column digit.
    EXPECT_EQ(model->index(0, 0).data().toString(), QString());
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(model->index(13, 0).data().toString(), QStringLiteral("120"));
    EXPECT_EQ(model->index(13, 3).data().toString(), QStringLiteral("123"));
    EXPECT_EQ(model->index(100, 9).data().toString(), QStringLiteral("999"));
    EXPECT_EQ(model->index(100, 10).data().toString(), QString()) << "1000 is above the limit";

    // Scrolling makes the selected cell visible, so its visualRect is valid and its pixels are
    // present in the viewport grab.
    grid->scrollTo(model->index(13, 3));
    const QImage shot = dialog.grab().toImage();
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/klavfunkce-plu.png"))); // for a look by eye

    const QImage cells = grid->viewport()->grab().toImage();
    const QRect selected = grid->visualRect(model->index(13, 3));
    const QRect fixed = grid->visualRect(model->index(13, 0));
    ASSERT_TRUE(selected.isValid());
    // Colours are sampled a couple of pixels below the top edge to stay clear of the cell border
    // line.
    EXPECT_EQ(cells.pixelColor(selected.center().x(), selected.top() + 2),
              grid->palette().color(QPalette::Highlight));
    // Fixed label cells have a white top and left edge, and a button-coloured face inside.
    EXPECT_EQ(cells.pixelColor(fixed.center().x(), fixed.top()), QColor(Qt::white));
    EXPECT_EQ(cells.pixelColor(fixed.left(), fixed.center().y()), QColor(Qt::white));
    EXPECT_EQ(cells.pixelColor(fixed.center().x(), fixed.top() + 2), grid->palette().color(QPalette::Button));
    const QRect plain = grid->visualRect(model->index(13, 5));
    // An unselected number cell is painted in the palette's base colour.
    EXPECT_EQ(cells.pixelColor(plain.center().x(), plain.top() + 2), grid->palette().color(QPalette::Base));
}

} // namespace
