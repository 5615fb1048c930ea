#pragma once

#include "platform/Path.h"
#include "records/IUserMessages.h"

#include <string>
#include <vector>

class IClosureBracket;
class TSoubor;
class TSoubory;

// One transfer the journal read asks for: read the listed files, or send the journal reset.
struct JournalTransferRequest {
    std::vector<TSoubor *> Files; // in transfer order; not owned
    bool Send = false;
    bool AllowReset17 = false; // the transfer may clear the journal (reset request 17)
    // Reading register file 85 checks the key position and asks before going on when the key
    // is not OFF (a No ends the transfer with an error).
    bool AskKeyNotOff = false;
};

struct JournalTransferOutcome {
    bool Finished = false; // the transfer ran to its end
    int ErrorCount = 0;
    int DataErrorCount = 0;
    std::string ErrorText; // what the transfer window showed, one line per error
};

// What the journal read needs of the program around it. The program answers with its windows,
// the settings and the transfer window; tests and the command-line tool answer without any.
// Texts are code page 1250; folders and files are paths.
class IJournalReadPorts {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;

    virtual ~IJournalReadPorts() = default;

    // The logged-in user.
    virtual bool CanAccessFile(int fileNumber) = 0;
    virtual bool HasResetRight() = 0;
    // The save dialog opened in folder; empty when cancelled.
    virtual platform::Path ChooseTargetFile(const platform::Path &folder) = 0;
    // The existing-file choice for a plain text target (text: UI 125 with the file name):
    // -1 Storno, 0 append, 1 overwrite.
    virtual int ChoosePlainFileMode(const std::string &text) = 0;
    // The program's questions and message boxes.
    virtual IUserMessages &UserMessages() = 0;
    // Runs the transfer window; its errors are shown there. May throw; the flow shows it.
    virtual JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) = 0;
    // "ZurnalDir" of the registry; empty when not stored.
    virtual platform::Path ReadZurnalDir() = 0;
    virtual void WriteZurnalDir(const platform::Path &folder) = 0;
    virtual platform::Path ProgramFolder() = 0; // ends with '/'
    virtual void CommLog(const std::string &line) = 0;
};

// Reads the register's electronic journal with the name tables it needs, saves it as a
// journal file or as plain text, and for the clearing button offers to clear it in the
// register. Automatic closures stay suspended for the whole run, the communication flag is
// held only while a transfer runs, and register file 87 never keeps the received rows: all of
// that holds on every way out, failures included, and no failure leaves the flow as an
// exception (it is shown through the ports).
class JournalReadFlow {
public:
    enum class Result {
        Saved,   // the journal was written (and cleared when the user said so)
        NotRead, // the transfer failed or the journal was empty: nothing written
        Stopped, // no right, busy, cancelled or not overwritten
        Failed,  // writing the file or running the transfer failed; the user was told
    };

    // UI strings of the flow.
    static constexpr int NoRightStringId = 759;
    static constexpr int ExistingFileStringId = 125;
    static constexpr int SavedStringId = 126;
    static constexpr int ClearQuestionStringId = 127;
    static constexpr int OverwriteStringId = 282;
    static constexpr int NotClearedStringId = 1983;
    static constexpr int NotWrittenStringId = 1862;

    JournalReadFlow(IClosureBracket &closures, IJournalReadPorts &ports)
        : m_closures(closures), m_ports(ports)
    {}

    // Zurnal1ButtonClick: clearing is the second button (Tag 1). sifraChecked: the enciphered
    // choice is shown and ticked.
    Result Run(TSoubory &set, bool clearing, bool sifraChecked);

    // The folder the save dialog opens in: "ZurnalDir" when it is an absolute folder, else the
    // program folder; always ending with '/'.
    static std::string TargetFolder(const std::string &stored, const std::string &programFolder);
    // The folder part of a chosen file name, up to and including the last '/'.
    static std::string FolderOf(const std::string &path);

private:
    Result ReadAndSave(TSoubory &set, bool clearing, bool sifraChecked);
    void WritePlain(TSoubory &set, const std::string &path, bool append);
    void ClearInRegister(TSoubory &set);

    IClosureBracket &m_closures;
    IJournalReadPorts &m_ports;
};
