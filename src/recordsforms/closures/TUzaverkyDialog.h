#pragma once

#include "records/closures/ClosurePrintBuilder.h"
#include "records/closures/ClosureReports.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>
#include <string>

class ClosureListModel;
class PrintText;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TNastaveni;
class TTiskForm;
class TTiskUzaverkyDialog;

// The closures overview: the stored closures of one register or of all, newest first, and the
// report menu "Sestavy". It is made once and reused; the list is read again on every register
// choice. It owns the print-range dialog and the progress window of its prints.
class TUzaverkyDialog : public QDialog {
    Q_OBJECT

public:
    TUzaverkyDialog(std::string programFolder, QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Lists the registers of settings (kept, not owned) and "[všechny pokladny]", selects the
    // latter, reads the list and shows the dialog (through the runner; default: modal).
    void FillPokladnaCombo(const TNastaveni &settings);
    void PoklComboClick();
    void LoadClosureList();
    void UzavTiskButtonClick();
    // The prints of the selected closure.
    void PrintSingle(ClosurePrintBuilder::Report report);
    // The reports over the selected closure or the closures of a period (print-range dialog).
    void PrintOverClosures(ClosureReportKind kind);
    uint32_t Filter() const { return m_filter; }
    ClosureListModel &Model() { return *m_model; }
    TTiskUzaverkyDialog &TiskUzaverkyDialog() { return *m_range; }

    // Tests: how the dialog runs, where the menu pops up, where a finished print goes.
    void SetRunnerForTesting(std::function<void(QDialog &)> run) { m_run = std::move(run); }
    void SetMenuPopupForTesting(std::function<void(QMenu &, const QPoint &)> popup) { m_popup = std::move(popup); }
    void SetRangeRunnerForTesting(std::function<bool(TTiskUzaverkyDialog &)> run) { m_rangeRun = std::move(run); }
    void SetHandOffForTesting(std::function<void(const PrintText &)> handOff) { m_handOff = std::move(handOff); }

    QTableView *UzavGrid;
    QLabel *Label12;
    QComboBox *PoklCombo;
    QPushButton *UzavTiskButton;
    QPushButton *ZavritButton;
    QMenu *UzavTiskMenu;
    QComboBox *ZurnalTiskCombo;
    QLabel *ZurnalTiskLabel;

private:
    std::string m_programFolder;
    const TNastaveni *m_settings = nullptr;
    uint32_t m_filter = 0;
    ClosureListModel *m_model;
    TTiskUzaverkyDialog *m_range;
    TTiskForm *m_tiskForm;
    std::function<void(QDialog &)> m_run;
    std::function<void(QMenu &, const QPoint &)> m_popup;
    std::function<void(const PrintText &)> m_handOff;
    std::function<bool(TTiskUzaverkyDialog &)> m_rangeRun;
};
