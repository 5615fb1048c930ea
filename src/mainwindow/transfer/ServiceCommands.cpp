/*
 * Runs the two service commands from click to message box: it checks that the line is free and
 * asks for the file. It then holds the busy and auto-closure scopes and opens a port with the
 * service command and the open set's model name. After the work it reports the result. Exceptions
 * are caught and their text goes into the box, and the port is closed after the try on either
 * path.
 */
#include "mainwindow/transfer/ServiceCommands.h"

#include "link/MemoryDump.h"
#include "link/RawFileSend.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TPort.h"
#include "mainwindow/transfer/IServiceHost.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"

#include <QFile>

#include <algorithm>

namespace {

// Register texts break lines with CR alone; a message box breaks them with LF.
std::string BoxLines(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

} // namespace

void ServiceCommands::NacistRAMButtonClick()
{
    // Returns before the dialog when communication is taken, so nothing is asked or held.
    if (!m_closures.CheckCommunicationFree())
        return;
    const std::optional<platform::Path> chosen = m_host.AskDumpFile();
    if (!chosen)
        return;

    // The scopes are taken only after the dialog, so cancelling leaves the flag and closures
    // untouched; they are released on every way out.
    CommBusyScope busy(m_closures);
    AutoClosureBracket closures(m_closures);
    m_progress.BeginProgress(LoadLangString(643), MemoryDump::kProgressMaximum);
    const TSoubory *set = m_files.OpenSet();
    TPort port;
    std::string error;
    bool done = false;
    try {
        // Without an open set the model name passed is empty.
        ServiceLink::Open(port, m_host.Settings(), ServiceLink::Command::MemoryDump,
                          set ? set->ModelName : std::string());
        // The status bar paints each block at once: nothing else may run in the dump's middle.
        MemoryDump dump(port, [this](int blocks) { m_progress.SetProgress(blocks); });
        const std::vector<std::string> blocks = dump.Read();
        // The port is closed before the file is written; the Close after the try also covers a
        // throw from opening or reading.
        port.Close();
        // done turns true only when the file write succeeds; a throw leaves it false with the
        // exception text as the error.
        done = MemoryDump::WriteFile(chosen->Native(), blocks, error);
    } catch (const std::exception &e) {
        error = e.what();
    }
    port.Close();
    m_progress.EndProgress();
    // Success shows the chosen path, failure the error; both have CR turned into LF.
    if (done)
        m_host.Inform(BoxLines(ServiceTexts::DumpDone(platform::FromQ(platform::PathToQ(*chosen)))));
    else
        m_host.Warn(BoxLines(ServiceTexts::DumpError(error)));
}

void ServiceCommands::OdeslatBinDataButtonClick()
{
    if (!m_closures.CheckCommunicationFree())
        return;
    const std::optional<platform::Path> chosen = m_host.AskRawFile();
    if (!chosen)
        return;

    CommBusyScope busy(m_closures);
    AutoClosureBracket closures(m_closures);
    const TSoubory *set = m_files.OpenSet();
    TPort port;
    // The done text stands unless an exception replaces it with its message; either one ends in
    // the same warning box.
    std::string text = RawFileSend::DoneText();
    try {
        ServiceLink::Open(port, m_host.Settings(), ServiceLink::Command::RawSend,
                          set ? set->ModelName : std::string());
        RawFileSend::Send(port, chosen->Native());
    } catch (const std::exception &e) {
        text = e.what();
    }
    port.Close();
    m_host.Warn(BoxLines(text));
}
