#include "recordsforms/TablePrintCommands.h"

#include "widgets/TTiskForm.h"
#include "model/files/TSoubor.h"
#include "model/files/IOpenFileSet.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "records/print/LabelPrintBuilder.h"
#include "records/print/TablePrintBuilder.h"
#include "recordsforms/BuildingPrint.h"
#include "recordsforms/GridSnapshotFromView.h"
#include "recordsforms/TStitkyDialog.h"
#include "recordsforms/WidgetPrintMessages.h"

#include <QProgressBar>
#include <QTableView>

TablePrintCommands::TablePrintCommands(IClosureBracket &closures, IOpenFileSet &files, QWidget *owner,
                                       QTableView *grid)
    : QObject(owner), m_closures(closures), m_files(files), m_owner(owner), m_grid(grid)
{
    setObjectName(QStringLiteral("TablePrintCommands"));
    m_stitky = new TStitkyDialog(owner);
    m_tiskForm = new TTiskForm(owner);
    m_tiskForm->hide();
}

TablePrintCommands::~TablePrintCommands() = default;

PrintLauncher TablePrintCommands::MakeLauncher(IPrintMessagePort &messages)
{
    return PrintLauncher(messages, *m_starter, m_environment);
}

void TablePrintCommands::PrintTable()
{
    TSoubor *file = m_files.ShownFile();
    if (file == nullptr || m_grid == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    WidgetPrintMessages messages(m_owner);
    PrintLauncher launcher = MakeLauncher(messages);
    if (!launcher.CheckViewer())
        return;
    PrintText text;
    {
        // The rows that print: a register table's empty row for a new record is none of them.
        const GridSnapshot snapshot = GridSnapshotFromView(*m_grid, *file);
        const int rows = static_cast<int>(snapshot.Cells.size()) - snapshot.FixedRows;
        m_progressShown = rows > kProgressRows;
        BuildingPrint building(*m_tiskForm, rows, m_progressShown);
        QProgressBar *bar = m_tiskForm->ProgressBar();
        text = TablePrintBuilder::Build(snapshot, LoadLangString(236), [this, bar](int row) {
            if (!m_progressShown)
                return;
            // The bar repaints itself when its drawn position changes.
            bar->setValue(row);
        });
    }
    launcher.Launch(text);
}

void TablePrintCommands::TiskPLU2MenuClick()
{
    TSoubor *file = m_files.ShownFile();
    if (file == nullptr || file->RowCount() < 1)
        return;
    AutoClosureBracket bracket(m_closures);
    m_stitky->Prepare(file->RowCount());
    const int result = m_runDialog ? m_runDialog(*m_stitky) : m_stitky->exec();
    if (result != QDialog::Accepted)
        return;
    LabelDialogRules::Store(m_stitky->Texts());
    PrintText text;
    {
        BuildingPrint building(*m_tiskForm, 0, false);
        text = LabelPrintBuilder::Build(*file, m_stitky->Sheet());
    }
    WidgetPrintMessages messages(m_owner);
    MakeLauncher(messages).Launch(text);
}
