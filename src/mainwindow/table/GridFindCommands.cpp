#include "mainwindow/table/GridFindCommands.h"

#include "mainwindow/EditDialogs.h"
#include "mainwindow/table/IGridHost.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/IOpenFileSet.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"

#include <QCheckBox>
#include <QLineEdit>

void GridFindCommands::HledatMenuClick()
{
    if (m_host.Files().ShownFile() == nullptr)
        return;
    AutoClosureBracket pause(m_host.Closures());
    THledatDialog dialog(m_host.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_find.Start(platform::FromQ(dialog.HledatEdit->text()), dialog.PismenaCheck->isChecked(),
                 dialog.SloupecCheck->isChecked(), m_host.CurrentCell().Column, m_host.Model().GridColumnCount() - 1);
    HledatDalsiMenuClick();
}

void GridFindCommands::HledatDalsiMenuClick()
{
    if (m_host.Files().ShownFile() == nullptr || m_host.ShowsReport())
        return;
    AutoClosureBracket pause(m_host.Closures());
    const RegisterFileModel &model = m_host.Model();
    const bool found = m_find.Next([&model](int row, int column) { return model.GridText(row, column); },
                                   model.rowCount(), model.FixedColumns(), model.GridColumnCount() - 1);
    if (found) {
        m_host.SelectCell(m_find.Row, m_find.Column);
        m_host.Enable(IGridHost::Command::FindNext, true);
        return;
    }
    m_host.Enable(IGridHost::Command::FindNext, false);
    m_host.Messages().Show(IUserMessages::Icon::Information, IUserMessages::Title::MainWindow,
                           FillPlaceholders(LoadLangString(83), {m_find.Text}));
}
