#include "records/LogText.h"

#include "platform/CodePage.h"

#include <QString>

std::string LogText(const char *utf8, const std::vector<std::string> &args)
{
    std::string text = platform::FromQ(QString::fromUtf8(utf8));
    size_t from = 0;
    for (const std::string &arg : args) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}
