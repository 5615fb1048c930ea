// The main window's service commands that open their own port to the register: the memory
// dump and the file sent unchanged. Both ask whether the line is free first, hold the
// communication flag and keep scheduled closures away until they end, on every way out.

#include "link/MemoryDump.h"
#include "link/RawFileSend.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TPort.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>

namespace {

// Register texts break lines with CR alone.
using platform::ToQLines;

} // namespace

void TMainForm::NacistRAMButtonClick()
{
    // The line is checked before the save dialog, but the flag and the closure bracket are taken
    // only after a file was chosen.
    if (!CheckCommunicationFree())
        return;
    const widgets::FileDialogStrings texts = widgets::FileDialogTextsFor(LanguageTexts(), "SaveRAMDialog");
    widgets::FileDialogRequest request;
    request.title = texts.title;
    request.filter = texts.filter;
    request.save = true;
    request.folder = m_programFolder;
    request.defaultSuffix = QStringLiteral("hex");
    request.overwritePrompt = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(this, request);
    if (!chosen.accepted)
        return;

    CommBusyScope busy(*this);
    AutoClosureBracket closures(*this);
    // The bar counts blocks up to the dump's maximum; each block read sets its value.
    BeginProgress(LoadLangString(643), MemoryDump::kProgressMaximum);
    TPort port;
    std::string error;
    bool done = false;
    try {
        ServiceLink::Open(port, m_nastaveni, ServiceLink::Command::MemoryDump,
                          m_openSet ? m_openSet->ModelName : std::string());
        MemoryDump dump(port, [this](int blocks) {
            m_progressBar->setValue(blocks);
            // User input is excluded, so the dump cannot be disturbed by clicks while the bar
            // repaints.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        const std::vector<std::string> blocks = dump.Read();
        // The port is closed before the file is written, so the line is free while the disk is
        // used.
        port.Close();
        // done is true only when the file was written; a throw in Open or Read leaves it false and
        // error holds the exception's text.
        done = MemoryDump::WriteFile(chosen.path.Native(), blocks, error);
    } catch (const std::exception &e) {
        error = e.what();
    }
    // Every path closes the port and ends the progress before the result is shown.
    port.Close();
    EndProgress();
    if (done)
        widgets::ShowInformation(this, ToQLines(MainTitle()),
                                 ToQLines(ServiceTexts::DumpDone(platform::FromQ(platform::PathToQ(chosen.path)))));
    else
        widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(ServiceTexts::DumpError(error)));
}

void TMainForm::OdeslatBinDataButtonClick()
{
    if (!CheckCommunicationFree())
        return;
    const widgets::FileDialogStrings texts = widgets::FileDialogTextsFor(LanguageTexts(), "OpenMOTDialog");
    widgets::FileDialogRequest request;
    request.title = texts.title;
    request.filter = texts.filter;
    request.defaultSuffix = QStringLiteral("mot");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(this, request);
    if (!chosen.accepted)
        return;

    CommBusyScope busy(*this);
    AutoClosureBracket closures(*this);
    TPort port;
    // The text starts as the success text and is replaced by the exception's text if the open or
    // the send throws.
    std::string text = RawFileSend::DoneText();
    try {
        ServiceLink::Open(port, m_nastaveni, ServiceLink::Command::RawSend,
                          m_openSet ? m_openSet->ModelName : std::string());
        RawFileSend::Send(port, chosen.path.Native());
    } catch (const std::exception &e) {
        text = e.what();
    }
    port.Close();
    // Success and failure are both reported in a warning box, holding the success text or the
    // error.
    widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(text));
}
