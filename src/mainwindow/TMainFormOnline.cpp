// The online windows of the main window: the four menu toggles, the requests they poll
// through (one silent transfer runner for the whole program) and where the windows sit.

#include "link/OnlineRequests.h"
#include "link/SilentTransfer.h"
#include "linkforms/TFinOLDialog.h"
#include "linkforms/TPluOLDialog.h"
#include "users/TManUser.h"
#include "widgets/ScreenPlacement.h"
#include "linkforms/TStolyOLDialog.h"
#include "linkforms/TZurnalOLDialog.h"
#include "link/TModemLink.h"
#include "mainwindow/ConnectionChoice.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TransferCaptions.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace {

// What the online requests reach of the main window.
class MainOnlineHost : public IOnlineHost {
public:
    // The host keeps a reference to the window, which owns it, and passes each request straight to
    // the window.
    explicit MainOnlineHost(TMainForm &form) : m_form(form) {}
    void SuspendAutoClosure() override { m_form.SuspendAutoClosure(); }
    void ResumeAutoClosure() override { m_form.ResumeAutoClosure(); }
    bool IsCommBusy() const override { return m_form.IsCommBusy(); }
    void SetCommBusy(bool busy) override { m_form.SetCommBusy(busy); }
    bool HasRight(UserRight right) const override { return m_form.CurrentUser().HasRight(right); }
    void ShowNoRight(const std::string &text) override
    {
        widgets::ShowWarning(&m_form, platform::ToQ(TMainForm::MainTitle()), platform::ToQ(text));
    }
    // Each busy call pushes a wait cursor and each non-busy call pops one, so the calls have to
    // come in pairs.
    void SetBusyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    TNastaveni &Settings() override { return m_form.Nastaveni(); }
    TSoubory *OpenSet() override { return m_form.OpenSet(); }

private:
    TMainForm &m_form;
};

// A silent poll lets the program's windows work between its short waits, so that the other
// online windows' timers run (and find the link busy) and nothing looks frozen.
class PumpingSink : public ITransferUi {
public:
    // The sink shows no progress, answers every question with no, drops warnings and never asks to
    // stop.
    void ShowProgress(const TransferProgress &) override {}
    bool AskYesNo(const std::string &) override { return false; }
    void Warn(const std::string &) override {}
    // Unlike the firmware and dump paths, all events are handled here, user input included.
    void Pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    bool StornoRequested() override { return false; }
};

} // namespace

// The host, the sink, the runner and the requests are made before the four dialogs, because each
// dialog gets the one request object.
void TMainForm::CreateOnlineWindows()
{
    m_onlineHost = std::make_unique<MainOnlineHost>(*this);
    m_onlineSink = std::make_unique<PumpingSink>();
    m_onlineRunner = std::make_unique<SilentTransfer>();
    m_onlineRunner->SetProgressSink(m_onlineSink.get());
    m_onlineRequests = std::make_unique<OnlineRequests>(*m_onlineHost, *m_onlineRunner);

    m_finOL = new TFinOLDialog(this);
    m_zurnalOL = new TZurnalOLDialog(this);
    m_pluOL = new TPluOLDialog(this);
    m_stolyOL = new TStolyOLDialog(this);
    m_finOL->SetRequests(m_onlineRequests.get());
    m_zurnalOL->SetRequests(m_onlineRequests.get());
    m_pluOL->SetRequests(m_onlineRequests.get());
    m_stolyOL->SetRequests(m_onlineRequests.get());
    // The PLU window's poll speed comes from the options.
    m_pluOL->SetSpeedDivisor(m_options.OnlinePLUSpeed);
    // Closed callbacks uncheck the menu item whatever closed the window, the title bar included.
    m_finOL->Closed = [this] { m_actions.at(ActionId::FinOLMenu)->setChecked(false); };
    m_zurnalOL->Closed = [this] { m_actions.at(ActionId::ZurnalOLMenu)->setChecked(false); };
    // Closing the PLU window also stops the barcode reader unless another target is still ready.
    m_pluOL->Closed = [this] {
        m_actions.at(ActionId::PluOLMenu)->setChecked(false);
        if (!BarcodeTargetReady())
            StopBarcodeReader();
    };
    m_stolyOL->Closed = [this] { m_actions.at(ActionId::StolyOLMenu)->setChecked(false); };

    struct Toggle {
        ActionId menu;
        void (TMainForm::*handler)();
    };
    for (const Toggle &toggle : {Toggle{ActionId::FinOLMenu, &TMainForm::FinOLMenuClick},
                                 Toggle{ActionId::ZurnalOLMenu, &TMainForm::ZurnalOLMenuClick},
                                 Toggle{ActionId::PluOLMenu, &TMainForm::PluOLMenuClick},
                                 Toggle{ActionId::StolyOLMenu, &TMainForm::StolyOLMenuClick}}) {
        QAction *action = m_actions.at(toggle.menu);
        action->setCheckable(true);
        const auto handler = toggle.handler;
        // The member pointer is copied into the lambda, so each toggle calls its own handler
        // through RunCommand.
        connect(action, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    }

    // activated comes only from the user, so setting the index back in PripojeniComboClick does
    // not call it again.
    connect(m_pripojeniCombo, &QComboBox::activated, this,
            [this](int index) { RunCommand([this, index] { PripojeniComboClick(index); }); });

    // The barcode reader's target while no other feature names one.
    if (!m_onlinePlu.Visible)
        m_onlinePlu = {[this] { return m_pluOL->isVisible(); },
                       [this](const std::string &code) { return m_pluOL->TakeScannedCode(code); }};
}

void TMainForm::FinOLMenuClick()
{
    if (m_finOL->isVisible())
        m_finOL->close();
    else
        ShowOnScreen(*m_finOL); // polls as it appears
    // The check mark follows the window's visibility after the toggle, not the direction of the
    // click.
    m_actions.at(ActionId::FinOLMenu)->setChecked(m_finOL->isVisible());
}

void TMainForm::ZurnalOLMenuClick()
{
    if (m_zurnalOL->isVisible()) {
        m_zurnalOL->close();
    } else {
        // The journal list is cleared before the window shows, so old entries do not reappear.
        m_zurnalOL->ClearList();
        ShowOnScreen(*m_zurnalOL);
        // The item is checked before Start and set again from the visibility afterwards, which
        // catches a window that closed during Start.
        m_actions.at(ActionId::ZurnalOLMenu)->setChecked(true);
        m_zurnalOL->Start();
    }
    m_actions.at(ActionId::ZurnalOLMenu)->setChecked(m_zurnalOL->isVisible());
}

void TMainForm::PluOLMenuClick()
{
    if (m_pluOL->isVisible())
        m_pluOL->close();
    else
        ShowOnScreen(*m_pluOL);
    m_actions.at(ActionId::PluOLMenu)->setChecked(m_pluOL->isVisible());
    // The barcode reader is started or stopped after every toggle, according to whether a target
    // is ready.
    if (BarcodeTargetReady())
        StartBarcodeReader();
    else
        StopBarcodeReader();
}

void TMainForm::StolyOLMenuClick()
{
    if (m_stolyOL->isVisible()) {
        m_stolyOL->close(); // closes its detail windows too
    } else {
        ShowOnScreen(*m_stolyOL);
        m_actions.at(ActionId::StolyOLMenu)->setChecked(true);
        m_stolyOL->Start();
    }
    m_actions.at(ActionId::StolyOLMenu)->setChecked(m_stolyOL->isVisible());
}

// The window number is 1-based: 1 financial, 2 journal, 3 PLU, 4 tables, so 3 picks entries[2].
// Numbers outside 1 to 4 are ignored.
void TMainForm::OpenOnlineWindow(int window)
{
    struct Entry {
        QWidget *dialog;
        void (TMainForm::*toggle)();
    };
    const Entry entries[] = {{m_finOL, &TMainForm::FinOLMenuClick},
                             {m_zurnalOL, &TMainForm::ZurnalOLMenuClick},
                             {m_pluOL, &TMainForm::PluOLMenuClick},
                             {m_stolyOL, &TMainForm::StolyOLMenuClick}};
    if (window < 1 || window > 4)
        return;
    const Entry &entry = entries[window - 1];
    // The toggle runs only for a hidden window, so this call opens windows and never closes one.
    if (!entry.dialog->isVisible())
        (this->*entry.toggle)();
}

void TMainForm::PlaceOnlineWindows()
{
    // The financial and PLU windows keep their own size and only move; the journal and tables
    // windows take their whole stored geometry.
    m_finOL->move(m_layout.FinOL);
    m_zurnalOL->setGeometry(m_layout.ZurnalOL);
    m_pluOL->move(m_layout.PluOL);
    m_stolyOL->setGeometry(m_layout.StolyOL);
    // Positions stored on another screen, or defaults for a size the window does not have,
    // come back onto the screen that holds the main window.
    for (QWidget *window : std::initializer_list<QWidget *>{m_finOL, m_zurnalOL, m_pluOL, m_stolyOL})
        widgets::KeepInside(*window, WorkArea());
}

void TMainForm::ShowOnScreen(QWidget &window)
{
    // The main window may have moved to another screen since the window was placed.
    widgets::KeepInside(window, WorkArea());
    window.show();
    // The second check uses the size and frame the window has once shown.
    widgets::KeepInside(window, WorkArea());
}

void TMainForm::CloseOnlineWindows()
{
    // Where they sit goes into the layout; closing them stops their polling and keeps the
    // watched PLU numbers.
    m_layout.FinOL = m_finOL->pos();
    m_layout.ZurnalOL = m_zurnalOL->geometry();
    m_layout.PluOL = m_pluOL->pos();
    m_layout.StolyOL = m_stolyOL->geometry();
    for (QDialog *window : std::initializer_list<QDialog *>{m_finOL, m_zurnalOL, m_pluOL, m_stolyOL})
        if (window->isVisible())
            window->close();
}

void TMainForm::ApplyPluWatchTitles(const TransferCaptions &captions)
{
    // The four watch column titles and the code column title come from the captions.
    m_pluOL->SetColumnTitles({captions.PluWatchTitles[0], captions.PluWatchTitles[1], captions.PluWatchTitles[2],
                              captions.PluWatchTitles[3]},
                             captions.PluWatchCode);
}

bool TMainForm::AnyOnlineWindowOpen() const
{
    return m_finOL->isVisible() || m_zurnalOL->isVisible() || m_pluOL->isVisible() || m_stolyOL->isVisible();
}

void TMainForm::PripojeniComboClick(int index)
{
    // A nonzero refusal is the id of the text to show; it comes from the modem's state and from
    // open online windows.
    const int refusal = ConnectionChoice::Refusal(ModemState == ModemConnected, AnyOnlineWindowOpen());
    // An index outside the list is refused without a message, and the combo goes back to the
    // current connection.
    if (refusal != 0 || index < 0 || index >= static_cast<int>(m_nastaveni.Connections.size())) {
        if (refusal != 0)
            widgets::ShowWarning(this, platform::ToQ(MainTitle()), platform::ToQ(LoadLangString(refusal)));
        m_pripojeniCombo->setCurrentIndex(m_nastaveni.Current);
        return;
    }
    // The choice is applied in memory first; a failed write to the INI file only warns, and the
    // connection still changes.
    m_nastaveni.Current = index;
    std::string error;
    if (!platform::IniFile::WriteKey(TNastaveni::IniFileName(), "Connection", "Current", std::to_string(index),
                                     &error))
        widgets::ShowWarning(this, platform::ToQ(MainTitle()), platform::ToQ(error));
    ApplyCurrentConnection();
}
