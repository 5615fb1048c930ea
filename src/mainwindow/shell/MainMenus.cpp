/*
 * Builds the main window's menu bar and the two popup menus, and keeps pointers to them for the
 * window. The constructor adds four top-level menus with empty titles and fills them in display
 * order. Every item goes through AddAction, which gives the item its control name as object name
 * and first text, parents it to the window, and registers it in the shared registry under its
 * ActionId. LanguageTexts maps those object names to caption string ids. ShowTransferCaptions and
 * ShowJournalOnly reach the items and menus the constructor made, so they must run after it.
 */
#include "mainwindow/shell/MainMenus.h"

#include "mainwindow/TransferCaptions.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// The title stays empty here; the object name is the key that LanguageTexts uses for the menu's
// caption.
QMenu *NamedMenu(QMenuBar &bar, const char *name)
{
    QMenu *menu = bar.addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// Items appear in the order of the Add calls below, so reordering the calls reorders the menus on
// screen.
MainMenus::MainMenus(QMainWindow &window, Actions &actions) : m_window(window), m_actions(actions)
{
    QMenuBar &bar = *window.menuBar();
    m_souborMenu = NamedMenu(bar, "SouborMenu");
    m_tabulkaMenu = NamedMenu(bar, "TabulkaMenu");
    m_konfMenu = NamedMenu(bar, "KonfMenu");
    m_napovedaMenu = NamedMenu(bar, "NapovedaMenu");

    // The desktop's own keys of the file commands; no other command of the program uses them.
    for (const auto &[id, key] : StandardKeys())
        Add(*m_souborMenu, id)->setShortcut(key);
    // Plain separators are not registered. The ones added with AddSeparator are registered, so the
    // window can reach them by id.
    m_souborMenu->addSeparator();
    for (ActionId id : {ActionId::ImportMenu, ActionId::ExportMenu, ActionId::ImportCSVMenu, ActionId::ExportCSVMenu})
        Add(*m_souborMenu, id);
    // This registered separator stands between the table exchange items and the CLOVER and MMC
    // reader items.
    AddSeparator(*m_souborMenu, ActionId::CLOVERSepMenu);
    Add(*m_souborMenu, ActionId::CLOVERMenu);
    Add(*m_souborMenu, ActionId::MMCReaderMenu);
    // The conversions of older data files; the tree shows the one of the open model.
    for (ActionId id : {ActionId::Import538904Menu, ActionId::Import904906Menu, ActionId::Import538906Menu,
                        ActionId::Import511512Menu, ActionId::Import511514Menu, ActionId::Import512514Menu,
                        ActionId::Import841841FMenu})
        Add(*m_souborMenu, id)->setVisible(false);
    // Print comes after the hidden conversion items, so the visible part of the menu ends with
    // print, a separator and exit.
    Add(*m_souborMenu, ActionId::TiskMenu);
    m_souborMenu->addSeparator();
    // Exit uses the platform's Quit binding, or Ctrl+Q where the platform has none.
    Add(*m_souborMenu, ActionId::KonecMenu)
        ->setShortcut(StandardKey(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));

    // Five of these items (the ProgrNacist to SystemOdeslat ids) get their texts replaced by
    // ShowTransferCaptions.
    for (ActionId id : {ActionId::NacistMenu, ActionId::OdeslatMenu, ActionId::NacistVseMenu, ActionId::OdeslatVseMenu,
                        ActionId::ProgrNacistMenu, ActionId::ProgrOdeslatMenu, ActionId::RepNacistMenu,
                        ActionId::SystemNacistMenu, ActionId::SystemOdeslatMenu})
        Add(*m_tabulkaMenu, id);
    m_tabulkaMenu->addSeparator();
    // The editing and row commands of the table follow the transfer items, after a separator.
    for (ActionId id : {ActionId::CopyMenu, ActionId::CutMenu, ActionId::PasteMenu, ActionId::VlozitMenu,
                        ActionId::PridatPLUMenu, ActionId::VymazatMenu, ActionId::OdebratMenu, ActionId::NahoruMenu,
                        ActionId::DoluMenu, ActionId::SetriditMenu, ActionId::HledatMenu, ActionId::HledatDalsiMenu,
                        ActionId::TucneMenu, ActionId::GenPLUMenu})
        Add(*m_tabulkaMenu, id);

    // User settings come first; the closure and online views follow after a plain separator.
    for (ActionId id : {ActionId::NastaveniMenu, ActionId::UsersMenu, ActionId::HesloMenu})
        Add(*m_konfMenu, id);
    m_konfMenu->addSeparator();
    for (ActionId id : {ActionId::UzaverkyMenu, ActionId::FinOLMenu, ActionId::ZurnalOLMenu, ActionId::PluOLMenu,
                        ActionId::StolyOLMenu})
        Add(*m_konfMenu, id);
    // A registered separator so that it can be reached by id together with the dial and hang-up
    // items it precedes.
    AddSeparator(*m_konfMenu, ActionId::ModemSepMenu);
    Add(*m_konfMenu, ActionId::VolatMenu);
    Add(*m_konfMenu, ActionId::ZavesitMenu);

    // F1 is fixed here and does not come from StandardKey.
    Add(*m_napovedaMenu, ActionId::PopisMenu)->setShortcut(QKeySequence(Qt::Key_F1));
    Add(*m_napovedaMenu, ActionId::AboutMenu);

    // F10 opens the first menu, as on every desktop; Alt and a marked letter opens its menu.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    // The lambda captures the window's own menu bar by reference. It opens the first title that is
    // visible, enabled and has a menu. After ShowJournalOnly hides file, table and help, F10
    // therefore opens the configuration menu. If no title qualifies, nothing happens.
    QObject::connect(menuKey, &QShortcut::activated, &bar, [&bar] {
        for (QAction *title : bar.actions())
            if (title->isVisible() && title->isEnabled() && title->menu() != nullptr) {
                bar.setActiveAction(title);
                return;
            }
    });

    // The two popup menus are parented to the window but never added to the bar. Their items are
    // still registered in the same registry.
    m_exportZpravaMenu = new QMenu(&window);
    m_exportZpravaMenu->setObjectName(QStringLiteral("ExportZpravaMenu"));
    Add(*m_exportZpravaMenu, ActionId::ExportZpravaMenu1);
    Add(*m_exportZpravaMenu, ActionId::ExportZpravaMenu2);
    m_tiskPluMenu = new QMenu(&window);
    m_tiskPluMenu->setObjectName(QStringLiteral("TiskPLUMenu"));
    Add(*m_tiskPluMenu, ActionId::TiskPLU1Menu);
    Add(*m_tiskPluMenu, ActionId::TiskPLU2Menu);
}

// For example, where QKeySequence(QKeySequence::SaveAs) is empty, the result is Ctrl+Shift+S. A
// non-empty platform binding always wins over the fallback.
QKeySequence MainMenus::StandardKey(QKeySequence::StandardKey key, QKeyCombination fallback)
{
    // A platform without a binding of its own for the key (Save As and Quit have none in some
    // key schemes) gets the one of the Linux desktops.
    const QKeySequence platform(key);
    return platform.isEmpty() ? QKeySequence(fallback) : platform;
}

// A function-local static, so the keys are resolved once, on the first call, and every later call
// returns that same vector.
const std::vector<std::pair<ActionId, QKeySequence>> &MainMenus::StandardKeys()
{
    static const std::vector<std::pair<ActionId, QKeySequence>> keys{
        {ActionId::NovyMenu, StandardKey(QKeySequence::New, Qt::CTRL | Qt::Key_N)},
        {ActionId::OtevritMenu, StandardKey(QKeySequence::Open, Qt::CTRL | Qt::Key_O)},
        {ActionId::UlozitMenu, StandardKey(QKeySequence::Save, Qt::CTRL | Qt::Key_S)},
        {ActionId::UlozitJakoMenu, StandardKey(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    return keys;
}

// Only the titles on the bar are hidden, through each menu's menuAction. The items stay registered
// under their ids.
void MainMenus::ShowJournalOnly()
{
    for (QMenu *menu : {m_souborMenu, m_tabulkaMenu, m_napovedaMenu})
        menu->menuAction()->setVisible(false);
}

void MainMenus::ShowTransferCaptions(const TransferCaptions &captions)
{
    // Each pair holds a pointer to a field of captions, so no string is copied. Every id used here
    // was registered by the constructor.
    for (const auto &[id, text] : {std::pair{ActionId::ProgrNacistMenu, &captions.ProgrNacist},
                                   std::pair{ActionId::ProgrOdeslatMenu, &captions.ProgrOdeslat},
                                   std::pair{ActionId::RepNacistMenu, &captions.RepNacist},
                                   std::pair{ActionId::SystemNacistMenu, &captions.SystemNacist},
                                   std::pair{ActionId::SystemOdeslatMenu, &captions.SystemOdeslat}})
        m_actions.at(id)->setText(platform::ToQ(*text));
}

// This is static so that other code can add items under the same naming and registration rules.
// menu.addAction does not take ownership; owner, as the Qt parent, deletes the item.
QAction *MainMenus::AddAction(QObject &owner, QMenu &menu, ActionId id, Actions &actions)
{
    const QString name = QString::fromLatin1(ControlName(id));
    auto *action = new QAction(name, &owner);
    action->setObjectName(name);
    menu.addAction(action);
    actions.Register(id, action);
    return action;
}

// Items added by the constructor are owned by the window.
QAction *MainMenus::Add(QMenu &menu, ActionId id) { return AddAction(m_window, menu, id, m_actions); }

// The separator action is created and owned by the menu itself. It gets a control name and a
// registry entry like any item.
void MainMenus::AddSeparator(QMenu &menu, ActionId id)
{
    QAction *separator = menu.addSeparator();
    separator->setObjectName(QString::fromLatin1(ControlName(id)));
    m_actions.Register(id, separator);
}

// A static table keyed by the same object names the constructor sets. Names that share a string
// id, such as Import511512Menu and Import511514Menu (both 628), show the same caption.
const widgets::WindowTexts &MainMenus::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                // "..." follows the captions of commands that open a dialog.
                {"SouborMenu", 54},
                {"TabulkaMenu", 55},
                {"KonfMenu", 187},
                {"NapovedaMenu", 32},
                {"NovyMenu", 36},
                {"OtevritMenu", 44},
                {"UlozitMenu", 61},
                {"UlozitJakoMenu", 60},
                {"ImportMenu", 18},
                {"ExportMenu", 6},
                {"ImportCSVMenu", 871, 0, true},
                {"ExportCSVMenu", 876, 0, true},
                {"CLOVERMenu", 415},
                {"MMCReaderMenu", 1966},
                {"Import511512Menu", 628},
                {"Import511514Menu", 628},
                {"Import538904Menu", 586},
                {"Import538906Menu", 586},
                {"Import904906Menu", 618},
                {"Import841841FMenu", 653},
                {"Import512514Menu", 881},
                {"TiskMenu", 57},
                {"KonecMenu", 25},
                {"NacistMenu", 8},
                {"OdeslatMenu", 10},
                {"NacistVseMenu", 30},
                {"OdeslatVseMenu", 38},
                {"CopyMenu", 2},
                {"CutMenu", 3},
                {"PasteMenu", 45},
                {"VlozitMenu", 62},
                {"PridatPLUMenu", 48},
                {"VymazatMenu", 63},
                {"OdebratMenu", 37},
                {"NahoruMenu", 31},
                {"DoluMenu", 4},
                {"SetriditMenu", 53},
                {"HledatMenu", 16},
                {"HledatDalsiMenu", 15},
                {"TucneMenu", 58},
                {"GenPLUMenu", 13},
                {"NastaveniMenu", 735, 0, true},
                {"UsersMenu", 736, 0, true},
                {"HesloMenu", 737, 0, true},
                {"FinOLMenu", 12},
                {"ZurnalOLMenu", 64},
                {"PluOLMenu", 435},
                {"StolyOLMenu", 509},
                {"VolatMenu", 470},
                {"ZavesitMenu", 471},
                {"PopisMenu", 46},
                {"AboutMenu", 1},
                {"TiskPLU1Menu", 981},
                {"TiskPLU2Menu", 982},
                {"ExportZpravaMenu1", 985},
                {"ExportZpravaMenu2", 986},
                {"UzaverkyMenu", 1345, 0, true},
                {"TriditMenu1", 1730},
                {"TriditMenu2", 904},
            },
    };
    return texts;
}
