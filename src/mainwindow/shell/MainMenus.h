#pragma once

#include "mainwindow/ControlRegistry.h"
#include "widgets/WindowTexts.h"

#include <QKeySequence>

#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QObject;
struct TransferCaptions;

// The main window's menu bar: the file, table, configuration and help menus with their items,
// and the popup menus of the report export and of the PLU table's prints. It makes each item, names it as the rest of the
// program knows it and registers it under its id; the window connects the items to its
// commands. The menus and items belong to the window (Qt parents); this object points at them.
class MainMenus {
public:
    using Actions = ControlRegistry<ActionId, QAction>;

    MainMenus(QMainWindow &window, Actions &actions);

    QMenu *SouborMenu() const { return m_souborMenu; }
    QMenu *TabulkaMenu() const { return m_tabulkaMenu; }
    QMenu *KonfMenu() const { return m_konfMenu; }
    QMenu *NapovedaMenu() const { return m_napovedaMenu; }
    // The readable or the data export of a report, offered by the table's CSV export button.
    QMenu *ExportZpravaMenu() const { return m_exportZpravaMenu; }
    // The PLU table's prints (the table and the labels), offered by the print button.
    QMenu *TiskPluMenu() const { return m_tiskPluMenu; }

    // Hides what a run that only reads the journal has no use for: every menu but the
    // configuration.
    void ShowJournalOnly();
    // The group send and receive items named after the open set's groups.
    void ShowTransferCaptions(const TransferCaptions &captions);

    // Appends item id to menu; the item belongs to owner and is registered in actions.
    static QAction *AddAction(QObject &owner, QMenu &menu, ActionId id, Actions &actions);

    // New, Open, Save and Save As with the desktop's standard keys (Exit has Quit's).
    static const std::vector<std::pair<ActionId, QKeySequence>> &StandardKeys();
    // The platform's key, or fallback where the platform has none.
    static QKeySequence StandardKey(QKeySequence::StandardKey key, QKeyCombination fallback);

    // Captions of the menus and of every menu item of the window, popup menus included.
    static const widgets::WindowTexts &LanguageTexts();

private:
    QAction *Add(QMenu &menu, ActionId id);
    void AddSeparator(QMenu &menu, ActionId id);

    QMainWindow &m_window;
    Actions &m_actions;
    QMenu *m_souborMenu = nullptr;
    QMenu *m_tabulkaMenu = nullptr;
    QMenu *m_konfMenu = nullptr;
    QMenu *m_napovedaMenu = nullptr;
    QMenu *m_exportZpravaMenu = nullptr;
    QMenu *m_tiskPluMenu = nullptr;
};
