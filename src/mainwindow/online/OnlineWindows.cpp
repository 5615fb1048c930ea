/*
 * Owns the four online windows (financial, journal, PLU, tables) and serves as the host of their
 * requests. Each window is made only when first needed, through a LateDialog. At construction a
 * silent runner over the host's modem and one request object are made. Every window that gets made
 * receives that object, a Closed callback that unticks its menu item, the language or the caller's
 * hook, and its place once a layout is known. Menu clicks toggle a window and then set its tick
 * from its visibility. Place and Close carry positions between the windows and MainLayout.
 */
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
#include "widgets/LanguageWindows.h"
#include "widgets/ScreenPlacement.h"

#include <algorithm>

namespace {

enum OnlineWindow { Financial = 1, Journal = 2, Plu = 3, Tables = 4 };

} // namespace

OnlineWindows::OnlineWindows(QWidget &window, IClosureBracket &closures, IProgressDisplay &progress,
                             IOpenFileSet &files, IOnlineWindowsHost &host, int pluSpeed)
    : m_closures(closures), m_progress(progress), m_files(files), m_host(host), m_window(window), m_pluSpeed(pluSpeed)
{
    // The polls run from the event loop and show no progress: the runner has no sink.
    m_runner = std::make_unique<SilentTransfer>(host.Modem());
    // The requests are built with this object as their IOnlineHost and with the runner, so both
    // must outlive them; the destructor resets the requests first.
    m_requests = std::make_unique<OnlineRequests>(static_cast<IOnlineHost &>(*this), *m_runner);
    // An empty hook means each window applies the language itself when it is made.
    SetWindowMadeHook({});
}

void OnlineWindows::SetWindowMadeHook(const widgets::DialogMadeHook &made)
{
    // The PLU window's titles follow the open set: they come after its language.
    const widgets::DialogMadeHook madeHere = [this, made](QWidget &window) {
        // A hook given by the caller takes the place of the language step rather than running
        // alongside it.
        if (made)
            made(window);
        else
            widgets::ApplyLanguageToNewWindow(window);
        // The PLU titles are applied after the language so they are not overwritten; they exist
        // only once ApplyPluWatchTitles has been called.
        if (&window == m_pluOL.Made() && m_pluTitles)
            ApplyPluWatchTitles(*m_pluTitles);
        // Its size in the language it speaks gives its default place.
        const std::array<QDialog *, 4> windows = MadeWindows();
        const auto which = std::find(windows.begin(), windows.end(), &window);
        // Placing waits until Place has stored a layout. Example: the PLU window is found at index
        // 2 and placed as window 3.
        if (m_layout && which != windows.end())
            PlaceWindow(**which, static_cast<int>(which - windows.begin()) + 1);
    };
    // A template lambda, so one body serves all four dialog types. Each window is made with the
    // main window as its parent and set up by Prepare.
    const auto make = [this, &madeHere]<class D>(widgets::LateDialog<D> &late, int which) {
        late.Prepare([this, which] {
            auto *window = new D(&m_window);
            Prepare(*window, which);
            return window;
        }, madeHere);
    };
    make(m_finOL, Financial);
    make(m_zurnalOL, Journal);
    make(m_pluOL, Plu);
    make(m_stolyOL, Tables);
}

void OnlineWindows::Prepare(QDialog &window, int which)
{
    // The value of which picks the cast, so it must match the dialog type that was made; any value
    // other than 1..3 is taken as the tables window.
    switch (which) {
    case Financial: {
        auto &fin = static_cast<TFinOLDialog &>(window);
        fin.SetRequests(m_requests.get());
        fin.Closed = [this] { m_host.SetOnlineMenuChecked(Financial, false); };
        break;
    }
    case Journal: {
        auto &journal = static_cast<TZurnalOLDialog &>(window);
        journal.SetRequests(m_requests.get());
        journal.Closed = [this] { m_host.SetOnlineMenuChecked(Journal, false); };
        break;
    }
    case Plu: {
        auto &plu = static_cast<TPluOLDialog &>(window);
        plu.SetRequests(m_requests.get());
        plu.SetSpeedDivisor(m_pluSpeed);
        // Closing the PLU window also stops the barcode reader, unless another barcode target is
        // still in front.
        plu.Closed = [this] {
            m_host.SetOnlineMenuChecked(Plu, false);
            if (!m_host.BarcodeTargetReady())
                m_host.StopBarcodeReader();
        };
        break;
    }
    default: {
        auto &tables = static_cast<TStolyOLDialog &>(window);
        tables.SetRequests(m_requests.get());
        tables.Closed = [this] { m_host.SetOnlineMenuChecked(Tables, false); };
        break;
    }
    }
}

OnlineWindows::~OnlineWindows()
{
    // The windows outlive this object as children of the main window; nothing of theirs may
    // call back into it.
    const auto release = [](auto *window) {
        // A generic lambda covers the four different types; windows never made are skipped.
        if (window != nullptr) {
            window->Closed = nullptr;
            window->SetRequests(nullptr);
        }
    };
    release(m_finOL.Made());
    release(m_zurnalOL.Made());
    release(m_pluOL.Made());
    release(m_stolyOL.Made());
    // A poll under way ends here, with the bracket and the flag let go, before the runner goes.
    m_requests.reset();
}

// These getters hand the windows to the menu clicks. MadeWindows and the other methods use Made,
// which gives null for a window not yet made.
TFinOLDialog *OnlineWindows::FinOLDialog() const { return m_finOL.Get(); }
TZurnalOLDialog *OnlineWindows::ZurnalOLDialog() const { return m_zurnalOL.Get(); }
TPluOLDialog *OnlineWindows::PluOLDialog() const { return m_pluOL.Get(); }
TStolyOLDialog *OnlineWindows::StolyOLDialog() const { return m_stolyOL.Get(); }

std::array<QDialog *, 4> OnlineWindows::MadeWindows() const
{
    return {m_finOL.Made(), m_zurnalOL.Made(), m_pluOL.Made(), m_stolyOL.Made()};
}

bool OnlineWindows::PluWindowShown() const
{
    return m_pluOL.Made() != nullptr && m_pluOL.Made()->isVisible();
}

void OnlineWindows::FinOLMenuClick()
{
    TFinOLDialog &fin = *FinOLDialog();
    if (fin.isVisible())
        fin.close();
    else
        ShowOnScreen(fin); // polls as it appears
    // The tick is read back from the window, so it matches what is on screen after the click.
    m_host.SetOnlineMenuChecked(Financial, fin.isVisible());
}

void OnlineWindows::ZurnalOLMenuClick()
{
    TZurnalOLDialog &journal = *ZurnalOLDialog();
    if (journal.isVisible()) {
        journal.close();
    } else {
        // The list is emptied before the window shows. The tick is set before Start, then set once
        // more from the window's state after Start.
        journal.ClearList();
        ShowOnScreen(journal);
        m_host.SetOnlineMenuChecked(Journal, true);
        journal.Start();
    }
    m_host.SetOnlineMenuChecked(Journal, journal.isVisible());
}

void OnlineWindows::PluOLMenuClick()
{
    TPluOLDialog &plu = *PluOLDialog();
    if (plu.isVisible())
        plu.close();
    else
        ShowOnScreen(plu);
    m_host.SetOnlineMenuChecked(Plu, plu.isVisible());
    // After the toggle, the reader is started or stopped depending on whether any barcode target
    // is in front.
    if (m_host.BarcodeTargetReady())
        m_host.StartBarcodeReader();
    else
        m_host.StopBarcodeReader();
}

void OnlineWindows::StolyOLMenuClick()
{
    TStolyOLDialog &tables = *StolyOLDialog();
    if (tables.isVisible()) {
        tables.close(); // closes its detail windows too
    } else {
        ShowOnScreen(tables);
        m_host.SetOnlineMenuChecked(Tables, true);
        tables.Start();
    }
    m_host.SetOnlineMenuChecked(Tables, tables.isVisible());
}

void OnlineWindows::OpenOnlineWindow(int window)
{
    // Values out of range do nothing. Example: 3 picks index 2, and the PLU toggle runs only if
    // that window is not shown, so this call can open a window but never closes one.
    if (window < Financial || window > Tables)
        return;
    const QDialog *made = MadeWindows()[static_cast<size_t>(window - 1)];
    if (made != nullptr && made->isVisible())
        return;
    void (OnlineWindows::*const toggles[])() = {&OnlineWindows::FinOLMenuClick, &OnlineWindows::ZurnalOLMenuClick,
                                                &OnlineWindows::PluOLMenuClick, &OnlineWindows::StolyOLMenuClick};
    (this->*toggles[window - 1])();
}

bool OnlineWindows::AnyOnlineWindowOpen() const
{
    const std::array<QDialog *, 4> made = MadeWindows();
    return std::any_of(made.begin(), made.end(), [](const QDialog *window) { return window && window->isVisible(); });
}

void OnlineWindows::Place(const MainLayout &layout)
{
    // The layout is stored first, so windows made later are placed by the hook, while the ones
    // already made are placed here.
    m_layout = layout;
    const std::array<QDialog *, 4> made = MadeWindows();
    for (size_t w = 0; w < made.size(); ++w)
        if (made[w] != nullptr)
            PlaceWindow(*made[w], static_cast<int>(w) + 1);
}

void OnlineWindows::PlaceWindow(QDialog &window, int which)
{
    // Needs m_layout to be set: Place stores it before calling, and the hook checks it.
    const MainLayout &layout = *m_layout;
    // This is the same size PutDefaultSizes records: the size hint grown to at least the minimum
    // size.
    const QSize size = window.sizeHint().expandedTo(window.minimumSize());
    switch (which) {
    // The financial and PLU windows are only moved, to a place the layout's default rule works out
    // from the stored position and this size. The journal and tables windows take the stored
    // rectangle, size included.
    case Financial: window.move(layout.FinOLDefault.For(layout.FinOL, size)); break;
    case Journal: window.setGeometry(layout.ZurnalOL); break;
    case Plu: window.move(layout.PluOLDefault.For(layout.PluOL, size)); break;
    default: window.setGeometry(layout.StolyOL); break;
    }
    // Positions stored on another screen, or defaults for a size the window does not have,
    // come back onto the screen that holds the main window.
    widgets::KeepInside(window, m_host.WorkArea());
}

void OnlineWindows::ShowOnScreen(QWidget &window)
{
    // The main window may have moved to another screen since the window was placed.
    widgets::KeepInside(window, m_host.WorkArea());
    // KeepInside runs once more after show, with the window as it is once shown.
    window.show();
    widgets::KeepInside(window, m_host.WorkArea());
}

void OnlineWindows::Close(MainLayout &layout)
{
    // A window never made keeps the place it was given; one that follows its size stays so.
    if (const TFinOLDialog *fin = m_finOL.Made()) {
        // The current position is stored and the default rule is set to an empty value, so what is
        // kept is the place the window actually had.
        layout.FinOL = fin->pos();
        layout.FinOLDefault = {};
    }
    if (const TZurnalOLDialog *journal = m_zurnalOL.Made())
        layout.ZurnalOL = journal->geometry();
    if (const TPluOLDialog *plu = m_pluOL.Made()) {
        layout.PluOL = plu->pos();
        layout.PluOLDefault = {};
    }
    if (const TStolyOLDialog *tables = m_stolyOL.Made())
        layout.StolyOL = tables->geometry();
    // Visible windows are closed only after their places are stored; their Closed callbacks untick
    // the menu items.
    for (QDialog *window : MadeWindows())
        if (window != nullptr && window->isVisible())
            window->close();
}

void OnlineWindows::PutDefaultSizes(LayoutScreen &screen) const
{
    if (const TFinOLDialog *fin = m_finOL.Made())
        screen.FinOLSize = fin->sizeHint().expandedTo(fin->minimumSize());
    if (const TPluOLDialog *plu = m_pluOL.Made())
        screen.PluOLSize = plu->sizeHint().expandedTo(plu->minimumSize());
}

void OnlineWindows::ApplyPluWatchTitles(const TransferCaptions &captions)
{
    // The captions are kept so that a PLU window made later gets the titles through the hook.
    m_pluTitles = captions;
    if (TPluOLDialog *plu = m_pluOL.Made())
        plu->SetColumnTitles({captions.PluWatchTitles[0], captions.PluWatchTitles[1], captions.PluWatchTitles[2],
                              captions.PluWatchTitles[3]},
                             captions.PluWatchCode);
}

// --- What the requests reach ----------------------------------------------------------------------

void OnlineWindows::SuspendAutoClosure()
{
    // This and the methods below are what the requests reach through IOnlineHost; each one
    // forwards to the bracket, the progress display, the host or the file set.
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
    // The right is the logged-in user's, asked of the host on each call.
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
    // Null when no set is open, as the open set is elsewhere in the program.
    return m_files.OpenSet();
}
