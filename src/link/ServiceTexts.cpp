/*
 * Builds the firmware-upload and memory-dump messages from language strings. It joins them with CR
 * separators and fills placeholders with the caller's file names, version, language and error
 * text.
 */
#include "link/ServiceTexts.h"

#include "link/FirmwareUpload.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

#include <vector>

namespace {

constexpr int kEnglishBase = 27000;

} // namespace

std::string ServiceTexts::Status(int stringId)
{
    // For example, Status(x) is string 557, one blank, then string x.
    return LoadLangString(557) + " " + LoadLangString(stringId);
}

std::string ServiceTexts::NotFirmware(const std::string &fileName)
{
    return FillPlaceholders(LoadLangString(566), {fileName});
}

std::string ServiceTexts::Question(const std::string &fileName, const std::string &version,
                                   const std::string &language)
{
    return FillPlaceholders(LoadLangString(555), {fileName, version, language}) + "\r\r" + LoadLangString(556);
}

std::string ServiceTexts::UploadError(const std::string &error)
{
    return LoadLangString(564) + "\r" + error + "\r\r" + LoadLangString(567);
}

std::string ServiceTexts::Success(const std::string &modelName)
{
    // An id of 0 means the model has no success text, and the result is empty.
    const int id = FirmwareUpload::SuccessStringId(modelName);
    if (id == 0)
        return {};
    std::string text = LoadLangString(id);
    // The current language has no text for this id, so it is loaded again with base 27000, the
    // English set.
    if (text.empty())
        text = LoadLangString(id, kEnglishBase);
    return text;
}

std::string ServiceTexts::DumpDone(const std::string &fileName)
{
    return FillPlaceholders(LoadLangString(636), {fileName});
}

std::string ServiceTexts::DumpError(const std::string &error)
{
    return LoadLangString(637) + "\r\r" + error;
}
