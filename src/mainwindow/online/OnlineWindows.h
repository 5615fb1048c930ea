#pragma once

#include "link/OnlineRequests.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/TransferCaptions.h"
#include "widgets/LateDialog.h"

#include <array>
#include <memory>
#include <optional>

class IClosureBracket;
class IOnlineWindowsHost;
class IOpenFileSet;
class IProgressDisplay;
class QDialog;
class QWidget;
class SilentTransfer;
class TFinOLDialog;
class TPluOLDialog;
class TStolyOLDialog;
class TZurnalOLDialog;

// The four online windows (financial, journal, PLU, tables), the requests they poll through
// and the one silent transfer runner those go through, where the windows sit on the screen and
// the menu toggles that open and close them. The windows are children of the main window; this
// object owns everything else and reaches the window through its roles and host. Each window is
// made when first needed: then it gets its place of the layout and is handed to the window's
// hook for dialogs made late.
class OnlineWindows : private IOnlineHost {
public:
    // The windows are parented to window; pluSpeed is "/RYCHLOSTONLINEPLU=".
    OnlineWindows(QWidget &window, IClosureBracket &closures, IProgressDisplay &progress, IOpenFileSet &files,
                  IOnlineWindowsHost &host, int pluSpeed);
    ~OnlineWindows() override;
    OnlineWindows(const OnlineWindows &) = delete;
    OnlineWindows &operator=(const OnlineWindows &) = delete;

    // The menu toggles: a shown window closes, a hidden one opens (the journal and tables
    // windows start afresh); the menu item is ticked while its window is shown.
    void FinOLMenuClick();
    void ZurnalOLMenuClick();
    void PluOLMenuClick();
    void StolyOLMenuClick();
    // Opens online window 1..4 (financial, journal, PLU, tables) unless it is shown.
    void OpenOnlineWindow(int window);
    bool AnyOnlineWindowOpen() const;

    // The places of the layout, kept on the screen that holds the main window (a window made
    // later gets its place when made).
    void Place(const MainLayout &layout);
    // Where the windows made sit goes into the layout; closing them stops their polling and
    // keeps the watched PLU numbers.
    void Close(MainLayout &layout);
    // The sizes the default places of the financial and PLU windows follow from, of those made.
    void PutDefaultSizes(LayoutScreen &screen) const;
    // The PLU window's column titles for the open set's model.
    void ApplyPluWatchTitles(const TransferCaptions &captions);
    // What the main window does with a window made late (its language, its order of dialogs).
    void SetWindowMadeHook(const widgets::DialogMadeHook &made);

    // The windows, made now where they were not yet.
    TFinOLDialog *FinOLDialog() const;
    TZurnalOLDialog *ZurnalOLDialog() const;
    TPluOLDialog *PluOLDialog() const;
    TStolyOLDialog *StolyOLDialog() const;
    // The windows made so far, financial, journal, PLU, tables (nullptr: not made).
    std::array<QDialog *, 4> MadeWindows() const;
    // The PLU window is made and shown.
    bool PluWindowShown() const;
    // The runner every silent poll goes through (tests give it a clock of their own).
    SilentTransfer &OnlineRunner() const { return *m_runner; }

private:
    // Shows a top-level window wholly on the screen that holds the main window.
    void ShowOnScreen(QWidget &window);
    // IOnlineHost
    void SuspendAutoClosure() override;
    void ResumeAutoClosure() override;
    bool IsCommBusy() const override;
    void SetCommBusy(bool busy) override;
    bool HasRight(UserRight right) const override;
    void ShowNoRight(const std::string &text) override;
    void SetBusyCursor(bool busy) override;
    TNastaveni &Settings() override;
    TSoubory *OpenSet() override;

    IClosureBracket &m_closures;
    IProgressDisplay &m_progress;
    IOpenFileSet &m_files;
    IOnlineWindowsHost &m_host;
    std::unique_ptr<SilentTransfer> m_runner;
    std::unique_ptr<OnlineRequests> m_requests;
    // A window made now: the requests, its close hook, its place.
    void Prepare(QDialog &window, int which);
    void PlaceWindow(QDialog &window, int which);

    QWidget &m_window;
    int m_pluSpeed = 0;
    // Set by Place: the layout the windows made later take their places from.
    std::optional<MainLayout> m_layout;
    std::optional<TransferCaptions> m_pluTitles;
    mutable widgets::LateDialog<TFinOLDialog> m_finOL;
    mutable widgets::LateDialog<TZurnalOLDialog> m_zurnalOL;
    mutable widgets::LateDialog<TPluOLDialog> m_pluOL;
    mutable widgets::LateDialog<TStolyOLDialog> m_stolyOL;
};
