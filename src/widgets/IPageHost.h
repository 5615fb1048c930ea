#pragma once

#include <functional>

class QWidget;

// Where other windows plug their pages and commands into the shell: the data-area pages of
// single register files and of the tree's own nodes, and the menu and tool-bar commands whose
// work they do. A command without one stays disabled.
class IPageHost {
public:
    // The tree's nodes that are no register file.
    enum class Panel { StockList, StockDefinition, Surgery, SurgeryData };

    virtual ~IPageHost() = default;

    // page: taken into the data area (owned by the window); fill: fills it from the open data
    // set when it is shown (may be empty).
    virtual void AddFilePage(int fileNumber, QWidget *page, std::function<void()> fill) = 0;
    virtual void AddPanelPage(Panel panel, QWidget *page, std::function<void()> fill) = 0;

    // The journal open behind the tool bar's Zurnal5Button (shown with "/IMPORTZURNAL").
    virtual void SetJournalImportCommand(std::function<void()> command) = 0;
    // MMCReaderMenu and MMCReaderButton: the card-reader journal import.
    virtual void SetCardReaderCommand(std::function<void()> command) = 0;
    // The closure archive behind UzaverkyMenu.
    virtual void SetClosureArchiveCommand(std::function<void()> command) = 0;
};
