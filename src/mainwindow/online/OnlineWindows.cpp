#include "mainwindow/online/OnlineWindows.h"

#include "link/SilentTransfer.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TZurnalOLDialog.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/TransferCaptions.h"
#include "mainwindow/online/IOnlineWindowsHost.h"
#include "model/files/IOpenFileSet.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"
#include "users/TManUser.h"
#include "widgets/ScreenPlacement.h"

#include <initializer_list>

namespace {

enum OnlineWindow { Financial = 1, Journal = 2, Plu = 3, Tables = 4 };

} // namespace

OnlineWindows::OnlineWindows(QWidget &window, IClosureBracket &closures, IProgressDisplay &progress,
                             IOpenFileSet &files, IOnlineWindowsHost &host, int pluSpeed)
    : m_closures(closures), m_progress(progress), m_files(files), m_host(host)
{
    // The polls run from the event loop and show no progress: the runner has no sink.
    m_runner = std::make_unique<SilentTransfer>(host.Modem());
    m_requests = std::make_unique<OnlineRequests>(static_cast<IOnlineHost &>(*this), *m_runner);

    m_finOL = new TFinOLDialog(&window);
    m_zurnalOL = new TZurnalOLDialog(&window);
    m_pluOL = new TPluOLDialog(&window);
    m_stolyOL = new TStolyOLDialog(&window);
    m_finOL->SetRequests(m_requests.get());
    m_zurnalOL->SetRequests(m_requests.get());
    m_pluOL->SetRequests(m_requests.get());
    m_stolyOL->SetRequests(m_requests.get());
    m_pluOL->SetSpeedDivisor(pluSpeed);
    m_finOL->Closed = [this] { m_host.SetOnlineMenuChecked(Financial, false); };
    m_zurnalOL->Closed = [this] { m_host.SetOnlineMenuChecked(Journal, false); };
    m_pluOL->Closed = [this] {
        m_host.SetOnlineMenuChecked(Plu, false);
        if (!m_host.BarcodeTargetReady())
            m_host.StopBarcodeReader();
    };
    m_stolyOL->Closed = [this] { m_host.SetOnlineMenuChecked(Tables, false); };
}

OnlineWindows::~OnlineWindows()
{
    // The windows outlive this object as children of the main window; nothing of theirs may
    // call back into it.
    m_finOL->Closed = nullptr;
    m_zurnalOL->Closed = nullptr;
    m_pluOL->Closed = nullptr;
    m_stolyOL->Closed = nullptr;
    m_finOL->SetRequests(nullptr);
    m_zurnalOL->SetRequests(nullptr);
    m_pluOL->SetRequests(nullptr);
    m_stolyOL->SetRequests(nullptr);
    // A poll under way ends here, with the bracket and the flag let go, before the runner goes.
    m_requests.reset();
}

void OnlineWindows::FinOLMenuClick()
{
    if (m_finOL->isVisible())
        m_finOL->close();
    else
        ShowOnScreen(*m_finOL); // polls as it appears
    m_host.SetOnlineMenuChecked(Financial, m_finOL->isVisible());
}

void OnlineWindows::ZurnalOLMenuClick()
{
    if (m_zurnalOL->isVisible()) {
        m_zurnalOL->close();
    } else {
        m_zurnalOL->ClearList();
        ShowOnScreen(*m_zurnalOL);
        m_host.SetOnlineMenuChecked(Journal, true);
        m_zurnalOL->Start();
    }
    m_host.SetOnlineMenuChecked(Journal, m_zurnalOL->isVisible());
}

void OnlineWindows::PluOLMenuClick()
{
    if (m_pluOL->isVisible())
        m_pluOL->close();
    else
        ShowOnScreen(*m_pluOL);
    m_host.SetOnlineMenuChecked(Plu, m_pluOL->isVisible());
    if (m_host.BarcodeTargetReady())
        m_host.StartBarcodeReader();
    else
        m_host.StopBarcodeReader();
}

void OnlineWindows::StolyOLMenuClick()
{
    if (m_stolyOL->isVisible()) {
        m_stolyOL->close(); // closes its detail windows too
    } else {
        ShowOnScreen(*m_stolyOL);
        m_host.SetOnlineMenuChecked(Tables, true);
        m_stolyOL->Start();
    }
    m_host.SetOnlineMenuChecked(Tables, m_stolyOL->isVisible());
}

void OnlineWindows::OpenOnlineWindow(int window)
{
    struct Entry {
        QWidget *dialog;
        void (OnlineWindows::*toggle)();
    };
    const Entry entries[] = {{m_finOL, &OnlineWindows::FinOLMenuClick},
                             {m_zurnalOL, &OnlineWindows::ZurnalOLMenuClick},
                             {m_pluOL, &OnlineWindows::PluOLMenuClick},
                             {m_stolyOL, &OnlineWindows::StolyOLMenuClick}};
    if (window < Financial || window > Tables)
        return;
    const Entry &entry = entries[window - 1];
    if (!entry.dialog->isVisible())
        (this->*entry.toggle)();
}

bool OnlineWindows::AnyOnlineWindowOpen() const
{
    return m_finOL->isVisible() || m_zurnalOL->isVisible() || m_pluOL->isVisible() || m_stolyOL->isVisible();
}

void OnlineWindows::Place(const MainLayout &layout)
{
    m_finOL->move(layout.FinOL);
    m_zurnalOL->setGeometry(layout.ZurnalOL);
    m_pluOL->move(layout.PluOL);
    m_stolyOL->setGeometry(layout.StolyOL);
    // Positions stored on another screen, or defaults for a size the window does not have,
    // come back onto the screen that holds the main window.
    for (QWidget *window : std::initializer_list<QWidget *>{m_finOL, m_zurnalOL, m_pluOL, m_stolyOL})
        widgets::KeepInside(*window, m_host.WorkArea());
}

void OnlineWindows::ShowOnScreen(QWidget &window)
{
    // The main window may have moved to another screen since the window was placed.
    widgets::KeepInside(window, m_host.WorkArea());
    window.show();
    widgets::KeepInside(window, m_host.WorkArea());
}

void OnlineWindows::Close(MainLayout &layout)
{
    layout.FinOL = m_finOL->pos();
    layout.ZurnalOL = m_zurnalOL->geometry();
    layout.PluOL = m_pluOL->pos();
    layout.StolyOL = m_stolyOL->geometry();
    for (QDialog *window : std::initializer_list<QDialog *>{m_finOL, m_zurnalOL, m_pluOL, m_stolyOL})
        if (window->isVisible())
            window->close();
}

void OnlineWindows::PutDefaultSizes(LayoutScreen &screen) const
{
    screen.FinOLSize = m_finOL->sizeHint().expandedTo(m_finOL->minimumSize());
    screen.PluOLSize = m_pluOL->sizeHint().expandedTo(m_pluOL->minimumSize());
}

void OnlineWindows::ApplyPluWatchTitles(const TransferCaptions &captions)
{
    m_pluOL->SetColumnTitles({captions.PluWatchTitles[0], captions.PluWatchTitles[1],
                              captions.PluWatchTitles[2], captions.PluWatchTitles[3]},
                             captions.PluWatchCode);
}

// --- What the requests reach ----------------------------------------------------------------------

void OnlineWindows::SuspendAutoClosure()
{
    m_closures.SuspendAutoClosure();
}

void OnlineWindows::ResumeAutoClosure()
{
    m_closures.ResumeAutoClosure();
}

bool OnlineWindows::IsCommBusy() const
{
    return m_closures.IsCommBusy();
}

void OnlineWindows::SetCommBusy(bool busy)
{
    m_closures.SetCommBusy(busy);
}

bool OnlineWindows::HasRight(UserRight right) const
{
    return m_host.User().HasRight(right);
}

void OnlineWindows::ShowNoRight(const std::string &text)
{
    m_host.Warn(text);
}

void OnlineWindows::SetBusyCursor(bool busy)
{
    m_progress.SetBusyCursor(busy);
}

TNastaveni &OnlineWindows::Settings()
{
    return m_host.Settings();
}

TSoubory *OnlineWindows::OpenSet()
{
    return m_files.OpenSet();
}
