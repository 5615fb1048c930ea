#pragma once

#include "mainwindow/table/FileTreeBuilder.h"

#include <functional>
#include <map>
#include <vector>

class QWidget;
class ReportTableModel;
class TSoubor;
class TSoubory;

// What other features plug into the data area of the main window: the special pages of single
// register files (by file number), the pages of the stock, surgery and flash nodes (by page),
// the report fillers and the barcode reader. A file without a page shows only its name panel;
// a report without a filler shows that it holds no data.
class TablePageHooks {
public:
    struct Page {
        QWidget *Panel = nullptr;   // shown in the data area; owned by the window
        std::function<void()> Fill; // fills the page from the open data set; may be empty
    };
    using ReportFiller = std::function<void(TSoubor &file, TSoubory &set, ReportTableModel &model)>;
    struct BarcodeHooks {
        std::function<bool()> TargetReady;
        std::function<void()> Start;
        std::function<void()> Stop;
    };

    void RegisterFilePage(int fileNumber, Page page) { m_filePages[fileNumber] = std::move(page); }
    const Page *FilePage(int fileNumber) const;
    void RegisterPanelPage(TreePage id, Page page) { m_panelPages[id] = std::move(page); }
    const Page *PanelPage(TreePage id) const;

    // The pages of the reset commands: 0 the first (system resets), 1 the second.
    void RegisterResetPage(int which, Page page) { m_resetPages[which == 0 ? 0 : 1] = std::move(page); }
    const Page *ResetPage(int which) const;

    // Captions and item lists that pages take from the set's description lists, applied each
    // time the tree is built.
    void AddDescriptionFiller(std::function<void(TSoubory &set)> filler) { m_descriptionFillers.push_back(std::move(filler)); }
    void FillDescriptions(TSoubory &set) const
    {
        for (const auto &filler : m_descriptionFillers)
            filler(set);
    }

    void SetReportFiller(ReportFiller filler) { m_reportFiller = std::move(filler); }
    // Fills model with report file; without a filler the report shows UI 840.
    void FillReport(TSoubor &file, TSoubory &set, ReportTableModel &model) const;

    BarcodeHooks Barcode;
    // Starts the barcode reader when its target is ready, else stops it.
    void UpdateBarcodeReader() const;

    // Files shown on a page of their own instead of the table.
    static bool IsPageFile(int fileNumber);
    static bool IsReportFile(int fileNumber) { return fileNumber >= 70 && fileNumber <= 85; }
    // Columns of a report table.
    static int ReportColumns(int fileNumber);

private:
    std::map<int, Page> m_filePages;
    std::map<TreePage, Page> m_panelPages;
    std::map<int, Page> m_resetPages;
    ReportFiller m_reportFiller;
    std::vector<std::function<void(TSoubory &set)>> m_descriptionFillers;
};
