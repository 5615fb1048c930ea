#pragma once

#include <stdexcept>
#include <string>

// A journal file that cannot be read as one. The message is the text the user sees (code page
// 1250); the fault tells callers what was wrong without parsing it.
class EJournalFileError : public std::runtime_error {
public:
    enum class Fault {
        NotJournal,       // line 1 is no journal magic
        HeaderPair,       // the two copies of the header count or of a header line differ
        BadCount,         // the header count is no number
        RecordPair,       // the two copies of a raw record or of a main line differ
        ContinuationPair, // the two copies of a SECOND or THIRD line differ
        NoTerminator,     // the file ends before "KONECZURNALU"
        Stream,           // the stream could not be read (damaged line, no file)
    };

    EJournalFileError(Fault fault, const std::string &message) : std::runtime_error(message), m_fault(fault)
    {}
    Fault GetFault() const { return m_fault; }

private:
    Fault m_fault;
};
