#pragma once

#include <functional>
#include <string>
#include <vector>

class PrintText;

// Where the print hand-off tells the user what went wrong; the windows show a warning box,
// tools print the text. Texts are code page 1250.
class IPrintMessagePort {
public:
    virtual ~IPrintMessagePort() = default;
    virtual void PrintWarning(const std::string &title, const std::string &text) = 0;
};

// Starts the viewer as a process of its own. Returns false and the cause when it did not start.
class IViewerStarter {
public:
    virtual ~IViewerStarter() = default;
    virtual bool StartDetached(const std::string &program, const std::vector<std::string> &arguments,
                               std::string &cause) = 0;
};

// The starter of the running program: QProcess::startDetached.
class ProcessViewerStarter : public IViewerStarter {
public:
    bool StartDetached(const std::string &program, const std::vector<std::string> &arguments,
                       std::string &cause) override;
};

// What the hand-off looks at to find the viewer and a place for the print file. Paths are
// native (UTF-8); folders end in '/'. Current() reads the running program's.
struct PrintEnvironment {
    std::string ProgramFolder;    // platform::ProgramFolder
    std::string ExecutableFolder; // the folder of the running executable
    std::string CacheFolder;      // the per-user cache folder (made 0700 when it is used)
    std::function<std::string(const char *name)> Variable; // environment; empty when unset

    static PrintEnvironment Current();
};

// Hands a print text to the print viewer: finds the viewer, chooses the print file, writes the
// text there (code page 1250, CR LF, whole or not at all) and starts the viewer with the
// arguments "FILE" and the file's absolute path. Every failure is shown through the message
// port, titled UI 129; nothing is thrown.
//
// The viewer: $VITM_PRINT_VIEWER when set, else the program folder's "Tiskomat" when there is
// one, else the one beside the executable. The print file: "tisk.tmp" in the program folder when
// a file can be created there, else "zefatisk.tmp" in $TEMP, else in the per-user cache folder.
// The file stays for the viewer; the next print replaces it.
class PrintLauncher {
public:
    enum class Result {
        Started,
        NoViewer,    // UI 130 shown, nothing written
        NoFile,      // no writable place: UI 128 shown
        WriteFailed, // the file could not be written: UI 128 and the cause shown
        StartFailed, // written, but the viewer did not start: UI 1962 with the cause shown
    };

    PrintLauncher(IPrintMessagePort &messages, IViewerStarter &starter,
                  PrintEnvironment environment = PrintEnvironment::Current());

    // Path of the viewer; empty when there is none.
    std::string FindViewer() const;
    // Shows UI 130 and returns false when there is no viewer. The table print asks before it
    // builds its text.
    bool CheckViewer();
    // Path of the print file; empty when no place is writable.
    std::string ChooseFile() const;
    // The whole hand-off.
    Result Launch(const PrintText &text);

private:
    void Warn(int textId, const std::string &cause = {});

    IPrintMessagePort &m_messages;
    IViewerStarter &m_starter;
    PrintEnvironment m_env;
};

// The hand-off with the running program's viewer starter and environment; what every report
// builder calls once its text is complete.
PrintLauncher::Result PrintTextViaViewer(const PrintText &text, IPrintMessagePort &messages);
