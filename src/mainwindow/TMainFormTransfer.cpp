// The wiring of the commands that talk to the register: send and receive, the resets, the
// service commands, the connection choice with the modem panel, and the online windows. The
// commands themselves live in transfer/ and online/ and reach the window through one host.

#include "linkforms/TPluOLDialog.h"
#include "mainwindow/ResetPages.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/online/OnlineWindows.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/LinkPanel.h"
#include "mainwindow/shell/MainTransferHost.h"
#include "mainwindow/transfer/ServiceCommands.h"
#include "mainwindow/transfer/TransferCommands.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

void TMainForm::ConnectTransferCommands()
{
    // The host is built first because the three command objects below are all given
    // *m_transferHost. LinkPanel is the only one that receives m_data itself rather than *m_data.
    m_transferHost = std::make_unique<MainTransferHost>(*this, *m_data, *m_toolBar, *m_shellControls);
    m_transfers = std::make_unique<TransferCommands>(*this, *this, *m_transferHost);
    m_serviceCommands = std::make_unique<ServiceCommands>(*this, *m_statusBar, *this, *m_transferHost);
    m_linkPanel = std::make_unique<LinkPanel>(*this, *m_statusBar, *m_transferHost, m_data);

    // Every lambda below captures this reference, so m_transfers must keep its object for as long
    // as the actions can fire.
    TransferCommands &transfers = *m_transfers;
    // bind makes a triggered action run its command through RunCommand. The command is copied into
    // the connection.
    const auto bind = [this](ActionId id, std::function<void()> command) {
        connect(m_actions.at(id), &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    bind(ActionId::OdeslatMenu, [&transfers] { transfers.OdeslatButtonClick(); });
    bind(ActionId::NacistMenu, [&transfers] { transfers.NacistButtonClick(); });
    // The menus for all tables pass 0. The ProgrOdeslat, SystemOdeslat, ProgrNacist, RepNacist and
    // SystemNacist menus pass 1, 2 or 3 to the same two methods, and sending has no variant that
    // passes 2.
    bind(ActionId::OdeslatVseMenu, [&transfers] { transfers.SendTables(0); });
    bind(ActionId::NacistVseMenu, [&transfers] { transfers.ReceiveTables(0); });
    bind(ActionId::ProgrOdeslatMenu, [&transfers] { transfers.SendTables(1); });
    bind(ActionId::SystemOdeslatMenu, [&transfers] { transfers.SendTables(3); });
    bind(ActionId::ProgrNacistMenu, [&transfers] { transfers.ReceiveTables(1); });
    bind(ActionId::RepNacistMenu, [&transfers] { transfers.ReceiveTables(2); });
    bind(ActionId::SystemNacistMenu, [&transfers] { transfers.ReceiveTables(3); });
    bind(ActionId::PridatPLUMenu, [&transfers] { transfers.PridatPLUButtonClick(); });
    // These two buttons do not call the commands themselves. They trigger the menu actions, so a
    // click takes the same bound path as the menu item.
    connect(m_buttons.at(ButtonId::OdeslatVseButton), &QToolButton::clicked, m_actions.at(ActionId::OdeslatVseMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::NacistVseButton), &QToolButton::clicked, m_actions.at(ActionId::NacistVseMenu), &QAction::trigger);
    ServiceCommands &service = *m_serviceCommands;
    connect(m_buttons.at(ButtonId::NacistRAMButton), &QToolButton::clicked, this,
            [this, &service] { RunCommand([&service] { service.NacistRAMButtonClick(); }); });
    connect(m_buttons.at(ButtonId::OdeslatBinDataButton), &QToolButton::clicked, this,
            [this, &service] { RunCommand([&service] { service.OdeslatBinDataButtonClick(); }); });

    // ResetPages receives a callback that hands the tag it is given to Res1ButtonClick through
    // RunCommand. It also receives a getter that reads the open set at the time of each call.
    auto *resets = new ResetPages(
        this, [this, &transfers](int tag) { RunCommand([&transfers, tag] { transfers.Res1ButtonClick(tag); }); },
        [this]() -> const TSoubory * { return m_openSet.get(); });
    // The two reset panels are registered as reset pages 0 and 1, each with an empty second value.
    m_shownFile->AddResetPage(0, {resets->Res1Panel, {}});
    m_shownFile->AddResetPage(1, {resets->Res2Panel, {}});
}

void TMainForm::CreateOnlineWindows()
{
    // m_options.OnlinePLUSpeed is passed once, when the online windows are created.
    m_online = std::make_unique<OnlineWindows>(*this, *this, *m_statusBar, *this, *m_transferHost,
                                               m_options.OnlinePLUSpeed);
    OnlineWindows &online = *m_online;
    // The hook forwards every window it is given to DialogMade.
    online.SetWindowMadeHook([this](QWidget &window) { DialogMade(window); });
    // Toggle pairs a menu action with the OnlineWindows member that handles it, so one loop serves
    // all four online menus.
    struct Toggle {
        ActionId menu;
        void (OnlineWindows::*handler)();
    };
    for (const Toggle &toggle : {Toggle{ActionId::FinOLMenu, &OnlineWindows::FinOLMenuClick},
                                 Toggle{ActionId::ZurnalOLMenu, &OnlineWindows::ZurnalOLMenuClick},
                                 Toggle{ActionId::PluOLMenu, &OnlineWindows::PluOLMenuClick},
                                 Toggle{ActionId::StolyOLMenu, &OnlineWindows::StolyOLMenuClick}}) {
        QAction *action = m_actions.at(toggle.menu);
        // Each of the four actions is made checkable. The member pointer is copied into a local so
        // that the lambdas can capture it by value.
        action->setCheckable(true);
        const auto handler = toggle.handler;
        connect(action, &QAction::triggered, this,
                [this, &online, handler] { RunCommand([&online, handler] { (online.*handler)(); }); });
    }

    LinkPanel &link = *m_linkPanel;
    // QComboBox::activated is emitted only when the user picks an item, even the same one again,
    // and not when code sets the index. The link panel therefore sees user choices only, and each
    // one goes through RunCommand.
    connect(m_toolBar->PripojeniCombo(), &QComboBox::activated, this,
            [this, &link](int index) { RunCommand([&link, index] { link.PripojeniComboClick(index); }); });

    // The barcode reader's target while no other feature names one.
    if (!m_barcodeReader->OnlinePlu().Visible)
        m_barcodeReader->SetOnlinePluHooks(
            {[&online] { return online.PluWindowShown(); },
             [&online](const std::string &code) { return online.PluOLDialog()->TakeScannedCode(code); }});
}
