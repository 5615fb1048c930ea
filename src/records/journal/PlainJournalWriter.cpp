/*
 * Writes the gathered journal text in one go. Overwrite hands the whole text to
 * platform::AtomicFile; append writes it at the end of the existing file and cuts the file back on
 * failure. Every failure becomes EPlainJournalError naming the file and the cause.
 */
#include "records/journal/PlainJournalWriter.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <QFile>

namespace {

std::string WriteErrorText(const std::string &path, const std::string &cause)
{
    std::string text = platform::FromQ(
        QString::fromUtf8("Při zápisu do souboru \"%1\" došlo k chybě: ").arg(QString::fromStdString(path)));
    return text + cause;
}

} // namespace

void PlainJournalWriter::Commit()
{
    if (m_mode == Mode::Overwrite) {
        // The cause comes back as UTF-8 and is turned into code page 1250 for the message.
        std::string cause;
        if (!platform::AtomicFile::Write(m_path, m_text, nullptr, &cause))
            throw EPlainJournalError(WriteErrorText(m_path, platform::FromQ(QString::fromStdString(cause))));
        return;
    }
    QFile file(QString::fromStdString(m_path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EPlainJournalError(WriteErrorText(m_path, platform::FromQ(file.errorString())));
    // A failed append is cut back to this size, the length of the file before writing.
    const qint64 oldSize = file.size();
    const qint64 written = file.write(m_text.data(), static_cast<qint64>(m_text.size()));
    if (written != static_cast<qint64>(m_text.size()) || !file.flush()) {
        // The cause is read before resize and close, which could replace the error string.
        const std::string cause = platform::FromQ(file.errorString());
        file.resize(oldSize);
        file.close();
        throw EPlainJournalError(WriteErrorText(m_path, cause));
    }
    file.close();
    // Closing writes out whatever is still buffered, so its error is checked too.
    if (file.error() != QFileDevice::NoError)
        throw EPlainJournalError(WriteErrorText(m_path, platform::FromQ(file.errorString())));
}
