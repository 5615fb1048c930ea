#include "model/files/NewFileSet.h"

std::unique_ptr<TSoubory> BuildNewFileSet(const std::string &modelName, bool fiscal,
                                          const TSoubory::EditRight &mayEdit)
{
    auto set = std::make_unique<TSoubory>(mayEdit);
    set->ModelName = modelName;
    set->Fiscal = fiscal;
    set->CodePage = 1250;
    set->Separator = ';';
    set->ApplyModel();
    set->BuildDefaultKeyboard();
    set->LoadDescriptions();
    set->ApplyModelKeyFunctions();
    set->FileName.clear();
    set->Modified = false;
    return set;
}
