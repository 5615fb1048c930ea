// The wiring of the main window's table import and export: the data export and import, the
// CSV and translation files, the readable export of a report and the logo page. The commands
// live in TableExchange; MainTableExchangePorts gives them the window's dialogs, progress
// display and grid.

#include "mainwindow/TMainForm.h"
#include "widgets/FlowLayout.h"

#include "mainwindow/exchange/LogoPage.h"
#include "mainwindow/shell/MainTableExchangePorts.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/transfer/TransferCommands.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

void TMainForm::CreateExchangeCommands()
{
    m_exchangePorts =
        std::make_unique<MainTableExchangePorts>(*this, *m_data, *m_shellControls, *m_menus, *m_statusBar);
    m_tableExchange = std::make_unique<TableExchange>(*m_exchangePorts);
    TableExchange &exchange = *m_tableExchange;

    // The CSV buttons of the table, 5 pixels right of the grid's other tool buttons.
    widgets::FlowLayout &row = m_data->ToolRow();
    row.addSpacing(5);
    for (ButtonId id : {ButtonId::ImportCSVButton, ButtonId::ExportCSVButton})
        row.addWidget(AddToolButton(id, &m_data->ToolStrip()));

    m_logoPage = new LogoPage(&m_data->PageHost());
    m_shownFile->AddFilePage(FileNo(RegisterFile::GraphicLogo), {m_logoPage, [this] { m_exchangePorts->ShowLogo(); }});

    auto bind = [this](auto *sender, auto signal, std::function<void()> command) {
        connect(sender, signal, this, [this, command] { RunCommand(command); });
    };
    bind(m_actions.at(ActionId::ExportMenu), &QAction::triggered, [&exchange] { exchange.ExportMenuClick(); });
    bind(m_actions.at(ActionId::ImportMenu), &QAction::triggered, [&exchange] { exchange.ImportMenuClick(); });
    bind(m_actions.at(ActionId::ExportCSVMenu), &QAction::triggered, [&exchange] { exchange.ExportCSVButtonClick(); });
    bind(m_actions.at(ActionId::ImportCSVMenu), &QAction::triggered, [&exchange] { exchange.ImportCSVButtonClick(); });
    bind(m_actions.at(ActionId::ExportZpravaMenu1), &QAction::triggered, [&exchange] { exchange.ExportCSVFile(true); });
    bind(m_actions.at(ActionId::ExportZpravaMenu2), &QAction::triggered, [&exchange] { exchange.ExportCSVFile(false); });
    bind(m_buttons.at(ButtonId::ExportCSVButton), &QToolButton::clicked, [&exchange] { exchange.ExportCSVButtonClick(); });
    bind(m_buttons.at(ButtonId::ImportCSVButton), &QToolButton::clicked, [&exchange] { exchange.ImportCSVButtonClick(); });
    bind(m_logoPage->ExportCSVButton, &QToolButton::clicked, [&exchange] { exchange.ExportCSVButtonClick(); });
    bind(m_logoPage->ImportCSVButton, &QToolButton::clicked, [&exchange] { exchange.ImportCSVButtonClick(); });
    bind(m_logoPage->LogoButton, &QToolButton::clicked, [&exchange] { exchange.LogoButtonClick(); });
    bind(m_logoPage->NacistLogoButton, &QToolButton::clicked, [this] { m_transfers->NacistButtonClick(); });
    bind(m_logoPage->OdeslatLogoButton, &QToolButton::clicked, [this] { m_transfers->OdeslatButtonClick(); });
    // The data import needs a set and the export a shown file; the tree enables them.
    m_actions.at(ActionId::ImportMenu)->setEnabled(false);
    m_actions.at(ActionId::ExportMenu)->setEnabled(false);
}
