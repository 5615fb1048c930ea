#pragma once

class IClosureBracket;
class IOpenFileSet;
class IProgressDisplay;
class IServiceHost;

// The main window's service commands that open their own port to the register: the memory
// dump and the file sent unchanged. Both ask whether the line is free first, hold the
// communication flag and keep scheduled closures away until they end, on every way out; a
// failure ends in a message box, never in an exception.
class ServiceCommands {
public:
    ServiceCommands(IClosureBracket &closures, IProgressDisplay &progress, IOpenFileSet &files,
                    IServiceHost &host)
        : m_closures(closures), m_progress(progress), m_files(files), m_host(host)
    {}

    // The register's memory into a file (shown with "/READRAM").
    void NacistRAMButtonClick();
    // A file sent to the register unchanged (shown with "/ODESLATBINDATA").
    void OdeslatBinDataButtonClick();

private:
    IClosureBracket &m_closures;
    IProgressDisplay &m_progress;
    IOpenFileSet &m_files;
    IServiceHost &m_host;
};
