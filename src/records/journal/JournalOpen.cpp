/*
 * Loads a journal exported as text into register file 87 and decodes it, and keeps decoded lines
 * in a temporary file. RefreshNameCopies replaces the journal copies of the name files with the
 * set's current rows. LoadAndDecode fills file 87 and returns the decoded lines in row order.
 * JournalTempText holds such lines in a file that lasts as long as the object, and it reads them
 * back from that file.
 */
#include "records/journal/JournalOpen.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/RecordTextFile.h"
#include "model/journal/JournalRecordLine.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <stdexcept>

void JournalOpen::RefreshNameCopies(TSoubory &set)
{
    // A number that has no journal copy or no register file in the set is skipped, and that copy
    // keeps what it held.
    for (const int number : NameCopyFiles) {
        TSoubor *copy = set.JournalCopy(number);
        const TSoubor *file = set.GetSoubor(number);
        if (copy == nullptr || file == nullptr)
            continue;
        copy->ClearRows();
        for (int i = 0; i < file->RowCount(); ++i) {
            TRadek &row = copy->AddRow(-1, std::string());
            // Cells are copied by position from 0, so each copy row matches its source row cell
            // for cell.
            int c = 0;
            for (std::string_view cell : file->Row(i).Cells())
                row.SetCell(c++, cell);
        }
    }
}

std::vector<std::string> JournalOpen::LoadAndDecode(TSoubory &set, const std::string &path,
                                                    const std::function<void(const std::string &)> &commLog)
{
    TSoubor *journal = set.GetSoubor(RegisterFile::Journal);
    if (journal == nullptr)
        throw std::runtime_error("register file 87 is missing");
    RecordTextFile::Load(*journal, path, {.startColumn = 1});
    std::vector<std::string> lines;
    for (int i = 0; i < journal->RowCount(); ++i) {
        const std::string raw = journal->Row(i).GetCell(1);
        if (commLog)
            commLog(raw);
        JournalLines decoded = set.DecodeJournal(raw, true);
        // The main line is kept even when empty, and the second and third only when not empty, so
        // one row gives one to three lines; commLog sees the raw record before them.
        for (std::string *line : {&decoded.main, &decoded.second, &decoded.third}) {
            if (line != &decoded.main && line->empty())
                continue;
            if (commLog)
                commLog(*line);
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

JournalTempText::JournalTempText(const std::string &folder)
{
    QString where = QString::fromStdString(folder);
    // An empty folder falls back to the user's cache location; when that is also empty or cannot
    // be created, no file is made and Ok returns false.
    if (where.isEmpty())
        where = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (where.isEmpty() || !QDir().mkpath(where))
        return;
    m_file = std::make_unique<QTemporaryFile>(QDir(where).filePath(QStringLiteral("zurnal-XXXXXX.tmp")));
    // QTemporaryFile makes the file new and readable by the user only.
    if (!m_file->open())
        m_file.reset();
}

JournalTempText::~JournalTempText()
{
    if (m_file)
        m_file->remove();
}

bool JournalTempText::Ok() const
{
    return m_file != nullptr;
}

std::string JournalTempText::Path() const
{
    return m_file ? m_file->fileName().toStdString() : std::string();
}

bool JournalTempText::Write(const std::vector<std::string> &lines)
{
    if (!m_file)
        return false;
    std::string bytes;
    for (const std::string &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // The lines go out in one write; the result is true only when every byte was written and the
    // flush succeeded, and the flush lets ReadLines, which opens the file anew by name, see them.
    return m_file->write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
           m_file->flush();
}

std::vector<std::string> JournalTempText::ReadLines() const
{
    if (!m_file)
        throw std::runtime_error("no temporary file");
    QFile in(m_file->fileName());
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    std::vector<std::string> lines;
    qsizetype start = 0;
    // Splits on CR LF only; a last piece without CR LF is still a line, and a trailing CR LF adds
    // no empty line: "a\r\nb\r\n" gives "a" and "b".
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            end = bytes.size();
        lines.emplace_back(bytes.constData() + start, static_cast<size_t>(end - start));
        start = end + 2;
    }
    return lines;
}
