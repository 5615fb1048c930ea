#pragma once

#include "records/journal/JournalReadFlow.h"

#include <QDateTime>

#include <string>

class IClosureBracket;
class TSoubory;

// What the surgery's receipt read needs of the program around it. The program answers with its
// windows, the logged-in user and the transfer window; tests and the command-line tool answer
// without any. Texts are code page 1250; the folder is a path.
class IReceiptReadPorts {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;

    virtual ~IReceiptReadPorts() = default;

    virtual bool CanAccessFile(int fileNumber) = 0;
    virtual bool HasResetRight() = 0;
    // The program's questions and message boxes.
    virtual IUserMessages &UserMessages() = 0;
    // Runs the transfer (window) to the current connection; may throw, the read shows it.
    virtual JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) = 0;
    virtual void CommLog(const std::string &line) = 0;
    virtual QDateTime Now() = 0; // local time
    // The surgery folder, ending with '/'.
    virtual platform::Path LekarFolder() = 0;
};

// LekarNacistZurnalButtonClick: reads the register's journal with the financial report (for the
// key position), the name tables and the receipt header, writes one new receipt file into the
// surgery folder and offers to clear the journal in the register. Clearing is offered only after
// a read that came whole and without any error and a file that was written completely; a failed
// write leaves no file and keeps the received rows in register file 87. Automatic closures stay
// suspended for the whole run and the communication flag is held while a transfer runs; no
// failure leaves the read as an exception (it is shown through the ports).
class ReceiptRead {
public:
    enum class Result {
        Written,    // a receipt file was written (and the journal cleared when the user said so)
        NoReceipts, // the journal holds no receipt: nothing written
        NotRead,    // the transfer failed or the journal was empty: nothing written
        Stopped,    // no right, no folder or busy
        Failed,     // writing the file or running the transfer failed; the user was told
    };

    static constexpr int NoRightStringId = 759;
    static constexpr int NoFolderStringId = 1038;
    static constexpr int NotClearedStringId = 1983;

    ReceiptRead(IClosureBracket &closures, IReceiptReadPorts &ports) : m_closures(closures), m_ports(ports) {}

    Result Run(TSoubory &set);
    // The receipt file written by the last run; empty when none.
    const std::string &WrittenFile() const { return m_written; }

    // The texts the read shows (code page 1250).
    static std::string NoReceiptsText();
    static std::string ClearQuestionText(const std::string &shownPath);

private:
    Result ReadAndWrite(TSoubory &set);
    void ClearInRegister(TSoubory &set);

    IClosureBracket &m_closures;
    IReceiptReadPorts &m_ports;
    std::string m_written;
};
