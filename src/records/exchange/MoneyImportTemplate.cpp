#include "records/exchange/MoneyImportTemplate.h"

const std::vector<DbfField> &MoneyImportFields()
{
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
    return table->Close(error);
}
