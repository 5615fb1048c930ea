#pragma once

#include "records/print/PrintLauncher.h"

#include <QObject>

#include <functional>
#include <memory>

class IClosureBracket;
class IOpenFileSet;
class QTableView;
class QWidget;
class TStitkyDialog;
class TTiskForm;

// The table print and the PLU label print of the main window. It reaches the window through
// its roles (the shown file, the automatic-closure bracket) and reads the data grid it
// is given; owner parents its dialogs and message boxes and owns this object.
class TablePrintCommands : public QObject {
    Q_OBJECT

public:
    TablePrintCommands(IClosureBracket &closures, IOpenFileSet &files, QWidget *owner, QTableView *grid);
    ~TablePrintCommands() override;

    // PrintTable: prints the shown table or report; nothing when no file is shown. The viewer is
    // looked for first; the progress window shows above 250 rows.
    void PrintTable();
    void TiskPLU1MenuClick() { PrintTable(); }
    // The label print: asks the label dialog, stores the geometry, builds the sheet and hands it
    // to the viewer; nothing when the shown table has no records.
    void TiskPLU2MenuClick();

    // The label dialog and the progress window, made the first time they are needed.
    TStitkyDialog &StitkyDialog();
    TTiskForm &TiskForm();
    // Tests: the viewer start and the places looked at, how the dialog runs (default: modal),
    // and whether the last table print showed its progress window.
    void SetViewerStarterForTesting(IViewerStarter *starter) { m_starter = starter; }
    void SetEnvironmentForTesting(PrintEnvironment environment) { m_environment = std::move(environment); }
    void SetDialogRunnerForTesting(std::function<int(TStitkyDialog &)> run) { m_runDialog = std::move(run); }
    bool ProgressWasShown() const { return m_progressShown; }

    static constexpr int kProgressRows = 250;

private:
    PrintLauncher MakeLauncher(IPrintMessagePort &messages);

    IClosureBracket &m_closures;
    IOpenFileSet &m_files;
    QWidget *m_owner;
    QTableView *m_grid;
    TStitkyDialog *m_stitky = nullptr;
    TTiskForm *m_tiskForm = nullptr;
    ProcessViewerStarter m_processStarter;
    IViewerStarter *m_starter = &m_processStarter;
    PrintEnvironment m_environment = PrintEnvironment::Current();
    std::function<int(TStitkyDialog &)> m_runDialog;
    bool m_progressShown = false;
};
