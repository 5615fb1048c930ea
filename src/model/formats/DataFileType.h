#pragma once

#include <string>

// Which data-file version a file is, from its first line: 5 and 4 are the line-stream
// versions ("ZEFA4FILE" / "MRD4", "ZEFA3FILE" / "MRD3"), 3, 2 and 1 the plain-text versions
// ("WZM3", "WZM2" / "MRD2", "WZM1" / "MRD1"), 0 any other file, an empty one or one that
// cannot be read. Never throws.
int DetectFileType(const std::string &path);
int DetectFileTypeOfBytes(const std::string &bytes);

// The model a data file names without loading it: the third line of a "ZEFA3FILE" or
// "ZEFA4FILE" file, the second of a "WZM2" file, the third of a "WZM3" file, with "ECR 841"
// and "ECR 512T/512F" named as now; empty for every other file. Never throws.
std::string ReadFileModelName(const std::string &path);
std::string ReadFileModelNameOfBytes(const std::string &bytes);
