#include "widgets/Mnemonics.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Utf8(const std::vector<QString> &texts)
{
    std::vector<std::string> out;
    for (const QString &text : texts)
        out.push_back(text.toStdString());
    return out;
}

std::vector<QString> Q(const std::vector<const char *> &texts)
{
    std::vector<QString> out;
    for (const char *text : texts)
        out.push_back(QString::fromUtf8(text));
    return out;
}

// The marked letter of each text of one menu: a word's first letter first, a plain letter before
// an accented one, never a letter twice in a menu.
TEST(Mnemonics, EachTextOfAMenuGetsALetterOfItsOwn)
{
    struct Case {
        const char *name;
        std::vector<const char *> texts;
        std::vector<const char *> marked;
    };
    const Case cases[] = {
        {"first letters", {"Nový", "Otevřít", "Uložit"}, {"&Nový", "&Otevřít", "&Uložit"}},
        {"a taken first letter goes on to the next word's",
         {"Uložit", "Uložit jako"},
         {"&Uložit", "Uložit &jako"}},
        {"then a letter inside the word, case ignored", {"Soubor", "soubory"}, {"&Soubor", "s&oubory"}},
        {"a plain letter before an accented first letter", {"Čtení", "Čas"}, {"Č&tení", "Č&as"}},
        {"an accented letter when nothing else is left", {"ab", "ba", "ač"}, {"&ab", "&ba", "a&č"}},
        {"no letter left: unmarked", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        {"a literal ampersand is doubled", {"Import && Export", "Info"}, {"&Import && Export", "I&nfo"}},
        {"quotes and digits",
         {"\"PLU\" - Načíst", "\"PLU\" - Odeslat"},
         {"\"&PLU\" - Načíst", "\"PLU\" - &Odeslat"}},
        {"old marks are dropped first", {"&Konec", "Ko&pírovat"}, {"&Konec", "K&opírovat"}},
        {"empty texts stay empty", {"", "Tisk"}, {"", "&Tisk"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QString> marked = widgets::WithMnemonics(Q(c.texts));
        EXPECT_EQ(Utf8(marked), Utf8(Q(c.marked)));
        // Marking again gives the same, and the texts stay as written.
        EXPECT_EQ(Utf8(widgets::WithMnemonics(marked)), Utf8(marked));
        for (size_t i = 0; i < marked.size(); ++i)
            EXPECT_EQ(widgets::WithoutMnemonic(marked[i]).toStdString(),
                      widgets::WithoutMnemonic(Q(c.texts)[i]).toStdString());
    }
}

// Every menu on its own: the bar's titles, each menu's items; an item in two menus keeps one
// letter and the other menu's items go round it.
TEST(Mnemonics, TheMenusOfAWindowAreMarkedEachOnItsOwn)
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("Soubor"));
    QMenu *table = window.menuBar()->addMenu(QStringLiteral("Sestava"));
    QAction *shared = table->addAction(QStringLiteral("Načíst"));
    table->addAction(QStringLiteral("Nahoru"));
    file->addAction(QStringLiteral("Nový"));
    file->addSeparator();
    file->addAction(QStringLiteral("Nápověda"));
    auto *popup = new QMenu(&window);
    popup->addAction(QStringLiteral("Nic"));
    popup->addAction(shared);
    widgets::MarkMenuMnemonics(window);
    EXPECT_EQ(file->menuAction()->text(), QStringLiteral("&Soubor"));
    EXPECT_EQ(table->menuAction()->text(), QStringLiteral("S&estava"));
    EXPECT_EQ(file->actions()[0]->text(), QStringLiteral("&Nový"));
    EXPECT_EQ(file->actions()[2]->text(), QStringLiteral("Ná&pověda"));
    EXPECT_EQ(shared->text(), QStringLiteral("&Načíst"));
    EXPECT_EQ(table->actions()[1]->text(), QStringLiteral("N&ahoru"));
    EXPECT_EQ(popup->actions()[0]->text(), QStringLiteral("N&ic"));
    EXPECT_EQ(widgets::MnemonicOf(popup->actions()[0]->text()), QLatin1Char('i'));
}

} // namespace
