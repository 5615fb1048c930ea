/*
 * Builds the empty template table from a fixed field list, which DbfTable::Create writes with the
 * code page 1250 language byte; Close then puts the header on disk. Installing writes the template
 * under a "~" work name beside the program and renames it into place. A template already there in
 * any letter case, or one that appears before the rename, counts as present and is never replaced.
 */
#include "records/exchange/MoneyImportTemplate.h"

#include "platform/FindFileNoCase.h"

#include <QFile>
#include <QString>

const std::vector<DbfField> &MoneyImportFields()
{
    // The list is built once and the same vector is returned on every call; its order is the
    // column order of the table.
    static const std::vector<DbfField> fields = {
        {"CISSKLAD", 'N', 10, 0}, {"CISKARTY", 'N', 10, 0}, {"PCS", 'N', 15, 2},     {"PCB", 'N', 15, 4},
        {"NPCS", 'N', 15, 4},     {"NPCB", 'N', 15, 4},     {"DPH", 'N', 6, 2},      {"JEDNOTEK", 'N', 15, 3},
        {"UKOD", 'C', 20, 0},     {"NUMKOD", 'C', 20, 0},   {"JEDNOTKA", 'C', 10, 0}, {"NAZEV", 'C', 50, 0},
        {"ZKRATKA", 'C', 20, 0},  {"DOBZAR", 'N', 4, 0},
    };
    return fields;
}

bool WriteMoneyImportTemplate(const std::string &path, std::string *error)
{
    std::unique_ptr<DbfTable> table = DbfTable::Create(path, MoneyImportFields(), MoneyImportLanguageDriver, error);
    if (!table)
        return false;
    // Close writes the header, so its result decides whether the template was written.
    return table->Close(error);
}

TemplateInstall InstallMoneyImportTemplate(const std::string &programFolder, std::string *error)
{
    if (!platform::FindFileNoCase(programFolder, MoneyImportTemplateName).empty())
        return TemplateInstall::Present;
    // A slash is added unless the folder is empty or already ends with one; an empty folder gives
    // the bare file name.
    const std::string folder =
        programFolder.empty() || programFolder.back() == '/' ? programFolder : programFolder + "/";
    const std::string target = folder + MoneyImportTemplateName;
    // Written apart and renamed, which never replaces a file that appeared meanwhile.
    const std::string work = folder + "~" + MoneyImportTemplateName;
    // A template that failed partway is removed so that no half-written work file stays behind.
    if (!WriteMoneyImportTemplate(work, error)) {
        QFile::remove(QString::fromStdString(work));
        return TemplateInstall::Failed;
    }
    // QFile::rename fails when the target exists, so a template that appeared meanwhile is
    // reported as present and is left as it is.
    if (!QFile::rename(QString::fromStdString(work), QString::fromStdString(target))) {
        QFile::remove(QString::fromStdString(work));
        if (QFile::exists(QString::fromStdString(target)))
            return TemplateInstall::Present;
        if (error)
            *error = "cannot rename " + work + " to " + target;
        return TemplateInstall::Failed;
    }
    return TemplateInstall::Written;
}
