/*
 * Converts the wording to code page 1250 first, then fills its placeholders with the args.
 */
#include "records/LogText.h"

#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"

#include <QString>

std::string LogText(const char *utf8, const std::vector<std::string> &args)
{
    return FillPlaceholders(platform::FromUtf8(utf8), args);
}
