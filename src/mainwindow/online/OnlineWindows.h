#pragma once

#include "link/OnlineRequests.h"

#include <memory>

class IClosureBracket;
class IOnlineWindowsHost;
class IOpenFileSet;
class IProgressDisplay;
class QWidget;
class SilentTransfer;
class TFinOLDialog;
class TPluOLDialog;
class TStolyOLDialog;
class TZurnalOLDialog;
struct LayoutScreen;
struct MainLayout;
struct TransferCaptions;

// The four online windows (financial, journal, PLU, tables), the requests they poll through
// and the one silent transfer runner those go through, where the windows sit on the screen and
// the menu toggles that open and close them. The windows are children of the main window; this
// object owns everything else and reaches the window through its roles and host.
class OnlineWindows : private IOnlineHost {
public:
    // The windows are made at once, parented to window; pluSpeed is "/RYCHLOSTONLINEPLU=".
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

    // The places of the layout, kept on the screen that holds the main window.
    void Place(const MainLayout &layout);
    // Where the windows sit goes into the layout; closing them stops their polling and keeps
    // the watched PLU numbers.
    void Close(MainLayout &layout);
    // The sizes the default places of the financial and PLU windows follow from.
    void PutDefaultSizes(LayoutScreen &screen) const;
    // The PLU window's column titles for the open set's model.
    void ApplyPluWatchTitles(const TransferCaptions &captions);

    TFinOLDialog *FinOLDialog() const { return m_finOL; }
    TZurnalOLDialog *ZurnalOLDialog() const { return m_zurnalOL; }
    TPluOLDialog *PluOLDialog() const { return m_pluOL; }
    TStolyOLDialog *StolyOLDialog() const { return m_stolyOL; }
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
    TFinOLDialog *m_finOL = nullptr;
    TZurnalOLDialog *m_zurnalOL = nullptr;
    TPluOLDialog *m_pluOL = nullptr;
    TStolyOLDialog *m_stolyOL = nullptr;
};
