/*
 * Reads the register's journal and saves it. After the rights, communication and target checks, it
 * transfers the name tables and the journal, then writes either a journal file through
 * JournalFileWriter or decoded text through PlainJournalWriter; for the clearing button it may
 * then send the reset. Run wraps ReadAndSave, so a thrown fault ends as Result::Failed with its
 * text shown, and the closure bracket and the scopes below undo their effects however ReadAndSave
 * ends. WritePlain and ClearInRegister run only as steps of ReadAndSave, after a good transfer.
 */
#include "records/journal/JournalReadFlow.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalFileWriter.h"
#include "records/journal/JournalOpen.h"
#include "records/journal/PlainJournalWriter.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// The reset request number ClearInRegister asks the data set for; the transfer may clear only
// because of AllowReset17.
constexpr int JournalReset = 17;

// File names appear in messages and log lines, which are code page 1250.
std::string ShownJournalPath(const std::string &path)
{
    // Uses native separators for the shown name, so on Windows "C:/j/z.txt" reads "C:\j\z.txt",
    // then platform::FromQ converts it from Qt's string.
    return platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(path)));
}

// Puts the shown path in place of the first "%s" only; a string without "%s" comes back unchanged.
std::string WithName(int id, const std::string &path)
{
    std::string text = LoadLangString(id);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, ShownJournalPath(path));
    return text;
}

// Register file 87 holds the received journal only while the flow runs.
class JournalRowsScope {
public:
    // Clearing on entry drops rows left from an earlier run; clearing on exit frees the received
    // rows on every return and on a throw.
    explicit JournalRowsScope(TSoubor &file) : m_file(file) { m_file.ClearRows(); }
    ~JournalRowsScope() { m_file.ClearRows(); }
    JournalRowsScope(const JournalRowsScope &) = delete;
    JournalRowsScope &operator=(const JournalRowsScope &) = delete;

private:
    TSoubor &m_file;
};

} // namespace

// Falls back to the program folder for an empty or relative stored value; e.g. "D:/zurnaly" gives
// "D:/zurnaly/", while "zurnaly" gives the program folder.
std::string JournalReadFlow::TargetFolder(const std::string &stored, const std::string &programFolder)
{
    if (stored.empty() || !QDir::isAbsolutePath(QString::fromStdString(stored)))
        return programFolder;
    return stored.back() == '/' ? stored : stored + "/";
}

// Cuts after the last '/', so "D:/zurnaly/z.txt" gives "D:/zurnaly/"; a name without '/' gives an
// empty folder.
std::string JournalReadFlow::FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

JournalReadFlow::Result JournalReadFlow::Run(TSoubory &set, bool clearing, bool sifraChecked)
{
    // Lives across the try and both catch blocks, so the bracket ends only after any fault has
    // been shown.
    AutoClosureBracket bracket(m_closures);
    try {
        return ReadAndSave(set, clearing, sifraChecked);
    } catch (const std::exception &e) {
        // Faults from the transfer or from writing the file land here and show what() as it is; a
        // thrown type not derived from std::exception shows "?".
        m_ports.UserMessages().Show(IJournalReadPorts::Icon::Error, IJournalReadPorts::Title::MainWindow, e.what());
    } catch (...) {
        m_ports.UserMessages().Show(IJournalReadPorts::Icon::Error, IJournalReadPorts::Title::MainWindow, "?");
    }
    return Result::Failed;
}

JournalReadFlow::Result JournalReadFlow::ReadAndSave(TSoubory &set, bool clearing, bool sifraChecked)
{
    using Title = IJournalReadPorts::Title;
    using Icon = IJournalReadPorts::Icon;

    // Rights are checked before the file, communication and dialog checks, so a user without them
    // sees only the no-right message; the reset right counts only for the clearing button.
    if (!m_ports.CanAccessFile(FileNo(RegisterFile::Journal)) || (clearing && !m_ports.HasResetRight())) {
        m_ports.UserMessages().Show(Icon::Warning, Title::MainWindow, LoadLangString(NoRightStringId));
        return Result::Stopped;
    }
    TSoubor *journal = set.GetSoubor(RegisterFile::Journal);
    // A data set without the journal file stops with no message.
    if (journal == nullptr)
        return Result::Stopped;
    // Set up before the communication check, so every return from here on leaves the journal's
    // rows empty.
    JournalRowsScope rows(*journal);
    if (!m_closures.CheckCommunicationFree())
        return Result::Stopped;

    const std::string path = m_ports
                                 .ChooseTargetFile(platform::Path(
                                     TargetFolder(m_ports.ReadZurnalDir().Native(), m_ports.ProgramFolder().Native())))
                                 .Native();
    if (path.empty())
        return Result::Stopped;
    // The chosen folder is stored at once, so the next dialog opens there even if the read then
    // fails or the user stops.
    m_ports.WriteZurnalDir(platform::Path(FolderOf(path)));

    m_ports.CommLog("nacitam zurnal do souboru " + ShownJournalPath(path));
    JournalTransferOutcome read;
    {
        // The busy scope ends at the closing brace, before any message box below, so the busy
        // state is not held while the user answers.
        CommBusyScope busy(m_closures);
        JournalTransferRequest request;
        // Transfer order: each name copy file the set has, then the logo and messages file when
        // present, and the journal always last.
        for (int number : JournalOpen::NameCopyFiles)
            if (TSoubor *copy = set.JournalCopy(number))
                request.Files.push_back(copy);
        if (TSoubor *header = set.GetSoubor(RegisterFile::LogoMessages))
            request.Files.push_back(header);
        request.Files.push_back(journal);
        read = m_ports.RunTransfer(request);
    }
    // An empty journal counts as not read even with no transfer errors; then no message is shown
    // here, because the error count is zero.
    if (read.ErrorCount > 0 || journal->RowCount() == 0) {
        m_ports.CommLog("Zurnal nenacten v poradku.");
        // The transfer ran to its end and its window said "done" with an error count: the file
        // the user chose stays unwritten, and the user hears so and why. A transfer that did not
        // get so far has said why itself.
        if (read.Finished && read.ErrorCount > 0) {
            std::string text = WithName(NotWrittenStringId, path);
            if (!read.ErrorText.empty())
                text += "\r\r" + read.ErrorText;
            m_ports.UserMessages().Show(Icon::Warning, Title::Product, text);
        }
        return Result::NotRead;
    }
    m_ports.CommLog("Zurnal v poradku nacten");
    // A fiscal data set or the enciphered choice makes a journal file; otherwise the rows are
    // written as decoded text.
    const bool journalFile = set.Fiscal || sifraChecked;

    bool append = false;
    // An existing journal file can only be overwritten or left; a plain target may also be
    // appended to, where mode 0 appends and 1 overwrites.
    if (QFileInfo::exists(QString::fromStdString(path))) {
        const std::string found = WithName(ExistingFileStringId, path);
        if (journalFile) {
            if (!m_ports.UserMessages().Ask(Title::MainWindow, found + "\r\r" + LoadLangString(OverwriteStringId) + "?"))
                return Result::Stopped;
        } else {
            const int mode = m_ports.ChoosePlainFileMode(found);
            if (mode < 0)
                return Result::Stopped;
            append = mode == 0;
        }
    }

    if (journalFile)
        JournalFileWriter::WriteFile(path, set);
    else
        WritePlain(set, path, append);
    m_ports.CommLog("Ulozeni ukonceno");
    // Rows are freed right after writing, before the final messages; the rows scope clears them
    // again on return.
    journal->ClearRows();

    const std::string saved = WithName(SavedStringId, path);
    // Without the clearing button the flow ends here with the saved message.
    if (!clearing) {
        m_ports.UserMessages().Show(Icon::Information, Title::Product, saved);
        return Result::Saved;
    }
    // Clearing only after the whole journal came without any error.
    if (!read.Finished || read.DataErrorCount > 0) {
        // An unfinished transfer or any data error leaves the register uncleared and the result
        // still Saved; ErrorCount was already zero to get this far.
        m_ports.UserMessages().Show(Icon::Information, Title::Product, saved + "\r\r" + LoadLangString(NotClearedStringId));
        return Result::Saved;
    }
    // Clearing needs the user's yes; the result stays Saved whatever the reset transfer does.
    if (m_ports.UserMessages().Ask(Title::Product, saved + "\r\r" + LoadLangString(ClearQuestionStringId)))
        ClearInRegister(set);
    return Result::Saved;
}

void JournalReadFlow::WritePlain(TSoubory &set, const std::string &path, bool append)
{
    // Reached only after ReadAndSave has found this file, so the pointer is set.
    const TSoubor &journal = *set.GetSoubor(RegisterFile::Journal);
    m_ports.CommLog("Oteviram vystupni soubor");
    PlainJournalWriter writer(path, append ? PlainJournalWriter::Mode::Append
                                           : PlainJournalWriter::Mode::Overwrite);
    // Cell 1 holds the raw record; its decoded main line is written first, then its second and
    // third lines when not empty, so each row gives one to three text lines.
    for (int i = 0; i < journal.RowCount(); ++i) {
        const std::string raw = journal.Row(i).GetCell(1);
        m_ports.CommLog("Dekoduji " + std::to_string(i) + ". \"" + raw + "\"");
        const JournalLines lines = set.DecodeJournal(raw, true);
        m_ports.CommLog("Prelozeno na \"" + lines.main + "\"");
        writer.AddLine(lines.main);
        for (const std::string *line : {&lines.second, &lines.third}) {
            if (line->empty())
                continue;
            // Thirteen blanks match the width of "Prelozeno na ", so continuation lines log under
            // the main line's quote.
            m_ports.CommLog(std::string(13, ' ') + "\"" + *line + "\"");
            writer.AddLine(*line);
        }
    }
    // Nothing reaches the disk before Commit; an EPlainJournalError from it goes up through
    // ReadAndSave to Run's handler.
    writer.Commit();
    m_ports.CommLog("Zavren soubor");
}

void JournalReadFlow::ClearInRegister(TSoubory &set)
{
    // Without a reset command in the data set, nothing is sent and nothing is logged.
    TSoubor *reset = set.ResetCommand(JournalReset);
    if (reset == nullptr)
        return;
    m_ports.CommLog("Mazu zurnal v kase");
    CommBusyScope busy(m_closures);
    JournalTransferRequest request;
    request.Files = {reset};
    // AllowReset17 lets this one sending transfer clear the journal; its outcome is not checked
    // here.
    request.Send = true;
    request.AllowReset17 = true;
    m_ports.RunTransfer(request);
}
