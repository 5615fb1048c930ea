// The table editor's wiring: its commands (src/mainwindow/table/GridEditorPanel) over the
// window's grid, panels and the host through which they reach this window.

#include "mainwindow/TMainForm.h"

#include "mainwindow/MainShellControls.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/table/GridEditorPanel.h"
#include "mainwindow/table/MainGridHost.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "widgets/FlowLayout.h"
#include "widgets/WindowTexts.h"

#include <QFrame>
#include <QTableView>
#include <QVBoxLayout>

void TMainForm::CreateGridEditing()
{
    m_gridHost = std::make_unique<MainGridHost>(*this);
    widgets::FlowLayout &toolRow = *DataToolRow();
    const GridEditorPanel::Parts parts{*m_dataGrid,      *m_dataPanel,
                                       *m_dataToolPanel, *m_dataToolStrip,
                                       toolRow,          {m_textDelegate, m_numberDelegate, m_linkDelegate},
                                       m_pageHooks};
    GridEditorPanel::ButtonCommands buttons;
    buttons.Defaults = [this] { m_defaults->VychoziButtonClick(); };
    buttons.Center = [this] { m_defaults->CenterButtonClick(); };
    buttons.SendPlu = [this] { m_transfers->OdeslatPLUButtonClick(); };
    m_gridEditor = std::make_unique<GridEditorPanel>(*m_shellControls, *m_gridHost, parts, std::move(buttons));
    widgets::ApplyWindowTexts(*m_dataToolPanel, GridToolTexts());
}

// Captions and hints of the table's tool buttons.
const widgets::WindowTexts &TMainForm::GridToolTexts()
{
    static const widgets::WindowTexts texts = {
        0,
        {
            {"NacistButton", 7, 8},
            {"OdeslatButton", 9, 10},
            {"VlozitButton", 62, 62},
            {"OdebratButton", 37, 37},
            {"NahoruButton", 31, 31},
            {"DoluButton", 4, 4},
            {"CutButton", 3, 3},
            {"CopyButton", 2, 2},
            {"PasteButton", 45, 45},
            {"VymazatButton", 63, 63},
            {"HledatButton", 16, 14},
            {"SetriditButton", 53, 53},
            {"TucneButton", 58, 58},
            {"VychoziButton", 622, 0},
            {"CenterButton", 889, 0},
            {"OdeslatPLUButton", 0, 646},
        },
    };
    return texts;
}

widgets::FlowLayout *TMainForm::DataToolRow()
{
    if (m_dataToolStrip == nullptr) {
        // The buttons wrap onto a further line where the window is narrow (a small screen, 200 %,
        // the longer German captions), so each stays whole and reachable; the panel never makes
        // the window wider.
        m_dataToolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *panelColumn = new QVBoxLayout(m_dataToolPanel);
        panelColumn->setContentsMargins(0, 0, 0, 0);
        m_dataToolStrip = new QWidget(m_dataToolPanel);
        m_dataToolStrip->setObjectName(QStringLiteral("DataToolStrip"));
        panelColumn->addWidget(m_dataToolStrip);
        auto *row = new widgets::FlowLayout(m_dataToolStrip);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);
    }
    return static_cast<widgets::FlowLayout *>(m_dataToolStrip->layout());
}

