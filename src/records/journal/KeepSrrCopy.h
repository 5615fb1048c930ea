#pragma once

#include <string>

// Keeping the card file in the program folder's "SRR_Files" after a successful conversion.
struct SrrCopyResult {
    enum class Outcome { Copied, AlreadyThere, NoFolder, CopyFailed };
    Outcome Result = Outcome::Copied;
    std::string Folder; // native path with its trailing separator (UTF-8)
};

// Copies source (UTF-8 path) into programFolder + "SRR_Files/", making the folder with its
// parents and replacing a file of the same name; the source itself is never copied onto itself.
SrrCopyResult KeepSrrCopy(const std::string &source, const std::string &programFolder);
