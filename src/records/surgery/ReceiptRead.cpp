/*
 * Runs the surgery's journal read: it checks the user's rights and the surgery folder, reads the
 * register's journal together with the files the set offers, and writes the journal rows into one
 * new receipt file. Run wraps ReadAndWrite, keeps the closure bracket for the whole run and turns
 * any exception that escapes into an error message. After a complete write the journal rows are
 * dropped again. Unless the transfer reported data errors, the user is then asked whether to clear
 * the journal, and ClearInRegister does that with a send transfer of the reset command. m_written
 * is set only once the file has been written.
 */
#include "records/surgery/ReceiptRead.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalOpen.h"
#include "records/surgery/LekarReceiptFile.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// The command number asked of the set in ClearInRegister; that transfer sets AllowReset17 so it
// may be sent.
constexpr int JournalResetCommand = 17;

// Goes through QString to get the platform's native separators, so messages show the path the way
// the system writes it.
std::string ShownReceiptPath(const std::string &path)
{
    return platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(path)));
}

// Only the first "%s" is replaced; a text without one comes back unchanged.
std::string WithName(std::string text, const std::string &path)
{
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, ShownReceiptPath(path));
    return text;
}

} // namespace

// The literals are split, and letters after an escape are escaped too, because a hex escape takes
// in every hex digit that follows it; "\r\r" separates the paragraphs.
std::string ReceiptRead::NoReceiptsText()
{
    return "V pokladn\xEC nen\xED ulo\x9E" "ena \x9E\xE1\x64n\xE1 \xFA\xE8tenka.\r\r"
           "Nen\xED t\xF8\x65\x62\x61 nyn\xED na\xE8\xEDtat data z pokladny a ukl\xE1\x64\x61t je to souboru.";
}

// shownPath is inserted as given, so callers pass it through ShownReceiptPath first.
std::string ReceiptRead::ClearQuestionText(const std::string &shownPath)
{
    return "\xDA\xE8tenky z pokladny (elektronick\xFD \x9Eurn\xE1l) byly \xFAsp\xEC\x9An\xEC zaps\xE1ny do souboru \"" +
           shownPath +
           "\".\r\rNyn\xED je nutno ji\x9E ulo\x9E" "en\xE1 data v pokladn\xEC vymazat! P\xF8\x65jete si je vymazat?";
}

ReceiptRead::Result ReceiptRead::Run(TSoubory &set)
{
    // Cleared first, so WrittenFile is empty after any run that writes nothing, including a failed
    // one.
    m_written.clear();
    // The bracket is released when Run returns, on the normal path and on both catch paths.
    AutoClosureBracket bracket(m_closures);
    try {
        // Exceptions from the ports or the transfer end up here; an exception from writing the
        // file is handled inside ReadAndWrite.
        return ReadAndWrite(set);
    } catch (const std::exception &e) {
        m_ports.UserMessages().Show(IReceiptReadPorts::Icon::Error, IReceiptReadPorts::Title::MainWindow, e.what());
    } catch (...) {
        // An exception that is not a std::exception has no text, so "?" is shown.
        m_ports.UserMessages().Show(IReceiptReadPorts::Icon::Error, IReceiptReadPorts::Title::MainWindow, "?");
    }
    return Result::Failed;
}

ReceiptRead::Result ReceiptRead::ReadAndWrite(TSoubory &set)
{
    using Title = IReceiptReadPorts::Title;
    using Icon = IReceiptReadPorts::Icon;

    // The rights are checked before anything else, so a user without them never creates the
    // folder.
    if (!m_ports.CanAccessFile(FileNo(RegisterFile::Journal)) || !m_ports.HasResetRight()) {
        m_ports.UserMessages().Show(Icon::Warning, Title::MainWindow, LoadLangString(NoRightStringId));
        return Result::Stopped;
    }
    const std::string folder = m_ports.LekarFolder().Native();
    const QString qFolder = QString::fromStdString(folder);
    // mkpath can fail, so the folder is tested again and a missing one stops the read with a
    // message.
    if (!QFileInfo(qFolder).isDir())
        QDir().mkpath(qFolder);
    if (!QFileInfo(qFolder).isDir()) {
        m_ports.UserMessages().Show(Icon::Warning, Title::MainWindow, WithName(LoadLangString(NoFolderStringId), folder));
        return Result::Stopped;
    }
    // A set without the journal file stops the read and shows no message.
    TSoubor *journal = set.GetSoubor(RegisterFile::Journal);
    if (journal == nullptr)
        return Result::Stopped;
    // A busy link changes nothing, so the rows of register file 87 are dropped only after.
    if (!m_closures.CheckCommunicationFree())
        return Result::Stopped;
    // Rows from earlier are dropped so the file receives only what this transfer brings.
    journal->ClearRows();

    JournalTransferOutcome read;
    {
        // The communication flag is held only for this block, so it is already released when
        // messages are shown.
        CommBusyScope busy(m_closures);
        JournalTransferRequest request;
        // Optional files the set lacks are skipped; the journal always goes last in the list.
        if (TSoubor *report = set.GetSoubor(RegisterFile::ShortFinancial))
            request.Files.push_back(report);
        for (int number : JournalOpen::NameCopyFiles)
            if (TSoubor *copy = set.JournalCopy(number))
                request.Files.push_back(copy);
        if (TSoubor *header = set.GetSoubor(RegisterFile::LogoMessages))
            request.Files.push_back(header);
        request.Files.push_back(journal);
        request.AskKeyNotOff = true;
        read = m_ports.RunTransfer(request);
    }
    // Only a read that ran to its end without a lost record becomes a receipt file.
    if (!read.Finished || read.ErrorCount > 0 || journal->RowCount() == 0) {
        m_ports.CommLog("Zurnal nenacten v poradku.");
        return Result::NotRead;
    }
    m_ports.CommLog("Zurnal v poradku nacten");
    // Taken once, so the file name and the read time written into the file are the same moment.
    const QDateTime now = m_ports.Now();

    const std::optional<LekarReceiptFile::Period> period = LekarReceiptFile::PeriodOf(*journal);
    // When no period is found nothing is written, and the received rows stay in the journal file.
    if (!period) {
        m_ports.UserMessages().Show(Icon::Warning, Title::Product, NoReceiptsText());
        return Result::NoReceipts;
    }
    const std::string path = LekarReceiptFile::NewFileName(folder, now);
    try {
        LekarReceiptFile::Write(path, *period, now, set);
    } catch (const std::exception &e) {
        // The rows stay in register file 87 and the journal in the register.
        m_ports.UserMessages().Show(Icon::Error, Title::MainWindow, e.what());
        return Result::Failed;
    }
    // Set only after Write returned without throwing, so a failed write leaves WrittenFile empty.
    m_written = path;
    m_ports.CommLog("Ulozeni ukonceno");
    journal->ClearRows();

    // With data errors the file is kept, but clearing is not offered; the message adds the text of
    // NotClearedStringId.
    if (read.DataErrorCount > 0) {
        m_ports.UserMessages().Show(Icon::Warning, Title::Product,
                     WithName("\xDA\xE8tenky z pokladny (elektronick\xFD \x9Eurn\xE1l) byly zaps\xE1ny do souboru \"%s\".",
                              path) +
                         "\r\r" + LoadLangString(NotClearedStringId));
        return Result::Written;
    }
    // The journal is cleared only when the user answers yes.
    if (m_ports.UserMessages().Ask(Title::Product, ClearQuestionText(ShownReceiptPath(path))))
        ClearInRegister(set);
    return Result::Written;
}

void ReceiptRead::ClearInRegister(TSoubory &set)
{
    // A set that has no reset command leaves the register unchanged and logs nothing.
    TSoubor *reset = set.ResetCommand(JournalResetCommand);
    if (reset == nullptr)
        return;
    m_ports.CommLog("Mazu zurnal v kase");
    CommBusyScope busy(m_closures);
    JournalTransferRequest request;
    request.Files = {reset};
    request.Send = true;
    request.AllowReset17 = true;
    // The outcome is not checked; an exception from this transfer reaches the handlers in Run.
    m_ports.RunTransfer(request);
}
