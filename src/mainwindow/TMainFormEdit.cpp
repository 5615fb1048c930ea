// The table editor's wiring: its commands (src/mainwindow/table/GridEditorPanel) over the
// data area and the host through which they reach this window.

#include "mainwindow/TMainForm.h"

#include "mainwindow/MainShellControls.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/GridEditorPanel.h"
#include "mainwindow/shell/MainGridHost.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "widgets/WindowTexts.h"

void TMainForm::CreateGridEditing()
{
    m_gridHost = std::make_unique<MainGridHost>(*this, *m_data);
    GridEditorPanel::ButtonCommands buttons;
    buttons.Defaults = [this] { m_defaults->VychoziButtonClick(); };
    buttons.Center = [this] { m_defaults->CenterButtonClick(); };
    buttons.SendPlu = [this] { m_transfers->OdeslatPLUButtonClick(); };
    m_gridEditor = std::make_unique<GridEditorPanel>(*m_shellControls, *m_gridHost, *m_data, m_pageHooks,
                                                     std::move(buttons));
    widgets::ApplyWindowTexts(m_data->ToolPanel(), GridEditorPanel::ToolTexts());
}
