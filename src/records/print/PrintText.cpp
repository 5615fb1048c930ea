/*
 * Flattens the stored lines, either joined bare as the viewer's text or each closed by CR LF as
 * file bytes.
 */
#include "records/print/PrintText.h"

std::string PrintText::Joined() const
{
    std::string text;
    for (const std::string &line : m_lines)
        text += line;
    return text;
}

std::string PrintText::FileBytes() const
{
    size_t size = 0;
    for (const std::string &line : m_lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string &line : m_lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}
