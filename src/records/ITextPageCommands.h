#pragma once

// The shell's commands over the shown register file that the pages of the message files 24 and
// 28 offer on buttons of their own: read and send, the translation file, CSV and the sort.
class ITextPageCommands {
public:
    virtual ~ITextPageCommands() = default;

    virtual void Read() = 0;
    virtual void Send() = 0;
    virtual void ExportLNG() = 0;
    // True when the translation file was imported.
    virtual bool ImportLNG() = 0;
    virtual void ExportCSV() = 0;
    virtual void ImportCSV() = 0;
    // True while the sort command is offered for the shown file.
    virtual bool SortEnabled() const = 0;
    virtual void Sort() = 0;
};
