#pragma once

#include <stdexcept>
#include <string>

namespace archive {

// The exception the archive streams raise ("Stream read error", "Disk full" ...). MessageId
// is the component's message id when the text has one, else 0; the component catches it at
// the end of an operation and reports it through its error event.
class EArcError : public std::runtime_error {
public:
    EArcError(int messageId, const std::string &text) : std::runtime_error(text), MessageId(messageId) {}
    explicit EArcError(const std::string &text) : std::runtime_error(text), MessageId(0) {}
    int MessageId;
};

} // namespace archive
