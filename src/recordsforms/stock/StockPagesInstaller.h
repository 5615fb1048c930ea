#pragma once

class StockCommands;
class TMainForm;

// The two stock pages in the main window: registered for the stock list and card definition
// items of the file tree, their sort mode, report choice and column widths kept by the main
// window, the sales load over its transfer window, prints through the viewer. Returns the
// commands (owned by the window).
StockCommands *InstallStockPages(TMainForm &form);
