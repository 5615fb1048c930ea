#pragma once

#include "records/exchange/DbfTable.h"

#include <string>
#include <vector>

// The goods-movement table the accounting package imports after a closure is a copy of the
// template MoneyImp.bin beside the program, rows appended. These are the template's fields.
constexpr const char *MoneyImportTemplateName = "MoneyImp.bin";
constexpr int MoneyImportLanguageDriver = 0xC8; // Windows code page 1250

const std::vector<DbfField> &MoneyImportFields();

// Writes an empty template table to path (replacing a file there); false with the cause.
bool WriteMoneyImportTemplate(const std::string &path, std::string *error);

// At start the program puts a template beside itself when none is there (in any letter case),
// so that the first closure finds one; a template the user keeps there is never replaced.
enum class TemplateInstall { Present, Written, Failed };
TemplateInstall InstallMoneyImportTemplate(const std::string &programFolder, std::string *error);
