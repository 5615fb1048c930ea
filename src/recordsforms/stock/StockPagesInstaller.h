#pragma once

class IRecordsShell;
class ITransferWindowHost;
class StockCommands;

// The two stock pages in the shell: registered for the stock list and card definition items of
// the file tree, their sort mode, report choice and column widths kept by the shell's layout,
// the sales load over its transfer window, prints through the viewer. Returns the commands
// (owned by the shell's window); the pages are made when either place is first shown or the
// commands first need them.
StockCommands *InstallStockPages(IRecordsShell &shell, ITransferWindowHost &transfers);
