/*
 * Converts a UTF-8 literal into std::string bytes through QString and platform::FromQ.
 */
#include "RegisterFileFixture.h"

#include "platform/CodePage.h"

#include <QString>

namespace register_file_fixture {

std::string Cp1250(const char *utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8));
}

} // namespace register_file_fixture
