// The main window's print commands: the print button of the table tool panel, Ctrl+T and the
// pop-up menu of the PLU table. The prints themselves come from the records windows.
#include "mainwindow/TMainForm.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

void TMainForm::CreatePrintCommands()
{
    QHBoxLayout *row = DataToolRow();
    QToolButton *button = AddToolButton(ButtonId::TiskButton, m_dataToolStrip);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this] { RunCommand([this] { TiskMenuClick(); }); });

    QAction *tisk = m_actions.at(ActionId::TiskMenu);
    tisk->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(tisk, &QAction::triggered, this, [this] { RunCommand([this] { TiskMenuClick(); }); });
    // Until a table with rows is shown.
    tisk->setEnabled(false);
    button->setEnabled(false);

    m_tiskPluMenu = new QMenu(this);
    m_tiskPluMenu->setObjectName(QStringLiteral("TiskPLUMenu"));
    connect(AddAction(m_tiskPluMenu, ActionId::TiskPLU1Menu), &QAction::triggered, this,
            [this] { TiskPLU1MenuClick(); });
    connect(AddAction(m_tiskPluMenu, ActionId::TiskPLU2Menu), &QAction::triggered, this,
            [this] { TiskPLU2MenuClick(); });
}

void TMainForm::SetPrintCommands(std::function<void()> printTable, std::function<void()> printLabels)
{
    m_printTable = std::move(printTable);
    m_printLabels = std::move(printLabels);
    m_actions.at(ActionId::TiskPLU1Menu)->setEnabled(static_cast<bool>(m_printTable));
    m_actions.at(ActionId::TiskPLU2Menu)->setEnabled(static_cast<bool>(m_printLabels));
    if (CurrentFile == nullptr)
        return;
    // The shown table decides as it did before the commands came.
    const bool rows = CurrentFile->RowCount() >= 1;
    ApplyCommandState(ActionId::TiskMenu, rows, false);
    ApplyCommandState(ButtonId::TiskButton, rows, false);
}

bool TMainForm::MissingPrintCommand(CommandControl control) const
{
    return (control == CommandControl{ActionId::TiskMenu} || control == CommandControl{ButtonId::TiskButton}) &&
           !m_printTable;
}

void TMainForm::TiskMenuClick()
{
    if (CurrentFile == nullptr)
        return;
    if (CurrentFile->Number != RegisterFile::Plu) {
        RunCommand(m_printTable);
        return;
    }
    QToolButton *button = m_buttons.at(ButtonId::TiskButton);
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    if (m_menuPopup)
        m_menuPopup(m_tiskPluMenu, corner);
    else
        m_tiskPluMenu->popup(corner);
}

void TMainForm::SetClosureArchiveCommand(std::function<void()> command)
{
    m_closureArchive = std::move(command);
    m_actions.at(ActionId::UzaverkyMenu)->setEnabled(static_cast<bool>(m_closureArchive));
}

void TMainForm::SetCardReaderCommand(std::function<void()> command)
{
    m_cardReader = std::move(command);
    m_actions.at(ActionId::MMCReaderMenu)->setEnabled(static_cast<bool>(m_cardReader));
    m_buttons.at(ButtonId::MMCReaderButton)->setEnabled(static_cast<bool>(m_cardReader));
}

void TMainForm::SetJournalImportCommand(std::function<void()> command)
{
    m_journalImport = std::move(command);
    m_buttons.at(ButtonId::Zurnal5Button)->setEnabled(static_cast<bool>(m_journalImport));
}
