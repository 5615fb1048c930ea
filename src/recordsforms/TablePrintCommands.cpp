/*
 * Runs the main window's table print and PLU label print. Each one holds the automatic closures
 * off with an AutoClosureBracket for its whole run. It builds the print text under a BuildingPrint
 * on the progress window and hands the text to a PrintLauncher, whose warnings show as boxes over
 * the owner. The label dialog and the progress window are reused once made.
 */
#include "recordsforms/TablePrintCommands.h"

#include "widgets/LateDialog.h"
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
}

TablePrintCommands::~TablePrintCommands() = default;

// After the first call m_stitky holds the dialog, so later label prints reuse the same one.
TStitkyDialog &TablePrintCommands::StitkyDialog() { return widgets::MadeOnce(m_stitky, m_owner); }

TTiskForm &TablePrintCommands::TiskForm() { return widgets::MadeOnce(m_tiskForm, m_owner); }

PrintLauncher TablePrintCommands::MakeLauncher(IPrintMessagePort &messages)
{
    // m_starter points at the member process starter unless a test has replaced it.
    return PrintLauncher(messages, *m_starter, m_environment);
}

void TablePrintCommands::PrintTable()
{
    TSoubor *file = m_files.ShownFile();
    if (file == nullptr || m_grid == nullptr)
        return;
    // The bracket is held until this function returns, including the early return when no viewer
    // is found.
    AutoClosureBracket bracket(m_closures);
    WidgetPrintMessages messages(m_owner);
    PrintLauncher launcher = MakeLauncher(messages);
    // The viewer is checked before any building, so a missing viewer costs neither a snapshot nor
    // the progress window.
    if (!launcher.CheckViewer())
        return;
    PrintText text;
    {
        // The rows that print: a register table's empty row for a new record is none of them.
        const GridSnapshot snapshot = GridSnapshotFromView(*m_grid, *file);
        // Fixed header rows are not counted. For example, 253 snapshot rows with 2 fixed give 251,
        // which is above kProgressRows (250), so the bar is shown and driven.
        const int rows = static_cast<int>(snapshot.Cells.size()) - snapshot.FixedRows;
        m_progressShown = rows > kProgressRows;
        TTiskForm &progress = TiskForm();
        // building lives only for this block, so it ends before the viewer is launched.
        BuildingPrint building(progress, rows, m_progressShown);
        QProgressBar *bar = progress.ProgressBar();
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
    TStitkyDialog &dialog = StitkyDialog();
    dialog.Prepare(file->RowCount());
    // A test may run the dialog through m_runDialog; otherwise exec runs it modally.
    const int result = m_runDialog ? m_runDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    // The geometry is stored only after OK, and before the sheet is built from dialog.Sheet().
    LabelDialogRules::Store(dialog.Texts());
    PrintText text;
    {
        // Labels are built with 0 rows and the progress bar off.
        BuildingPrint building(TiskForm(), 0, false);
        text = LabelPrintBuilder::Build(*file, dialog.Sheet());
    }
    WidgetPrintMessages messages(m_owner);
    MakeLauncher(messages).Launch(text);
}
