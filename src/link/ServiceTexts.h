#pragma once

#include <string>

// The texts the firmware upload, memory dump and raw file send show, in the current language
// (code page 1250; file names as the user gave them).
class ServiceTexts {
public:
    // "Stav:", a blank and the state.
    static std::string Status(int stringId);
    // UI 566: the file is no firmware file.
    static std::string NotFirmware(const std::string &fileName);
    // UI 555, two CRs and UI 556.
    static std::string Question(const std::string &fileName, const std::string &version,
                                const std::string &language);
    // UI 564, CR, the error, two CRs and UI 567.
    static std::string UploadError(const std::string &error);
    // The model's success text, or empty for models without one. The KX texts exist only in
    // English and are shown in every language.
    static std::string Success(const std::string &modelName);
    // UI 636 with the file name; UI 637, two CRs and the error.
    static std::string DumpDone(const std::string &fileName);
    static std::string DumpError(const std::string &error);
};
