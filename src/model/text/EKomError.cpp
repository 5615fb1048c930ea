#include "model/text/EKomError.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

// ui: 351-359, 361-364, 366-369, 371, 438-442, 607-614, 651, 652 (the computed ranges below)
int KomErrorStringId(int code)
{
    switch (code) {
    case 22: return 875;
    case 23: return 597;
    case 25: return 598;
    case 26: return 422;
    case 32: return 596;
    case 33: return 480;
    case 34: return 475;
    case 35: return 599;
    case 36: return 600;
    case 38: return 606;
    case 56: return 1002;
    case 57: return 1029;
    case 58: return 1051;
    default: break;
    }
    if (code >= 27 && code <= 31)
        return code + 411;
    if (code >= 39 && code <= 46)
        return code + 568;
    if (code >= 47 && code <= 48)
        return code + 604;
    return code + 350;
}

std::string KomErrorText(int code, const std::string &parameter)
{
    std::string text = LoadLangString(KomErrorStringId(code));
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, parameter);
    return "#" + IntToZeroPaddedStr(code, 2) + ":" + text;
}
