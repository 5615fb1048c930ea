#include "model/files/NewFileSet.h"

#include "model/defaults/DefaultData.h"

std::unique_ptr<TSoubory> BuildNewFileSet(const std::string &modelName, bool fiscal,
                                          const TSoubory::EditRight &mayEdit)
{
    auto set = std::make_unique<TSoubory>(mayEdit);
    set->ModelName = modelName;
    set->Fiscal = fiscal;
    // A model with variant codes starts as the first row of its variant choice (for the ECR
    // T/TF models the plain T model): its keyboard and key codes are those of a real register
    // before the user has chosen a variant, and the choice later offers this row first.
    const DefaultData::Choice variants = DefaultData::VariantsOf(modelName);
    if (!variants.Rows.empty())
        set->ModelVariant = variants.Rows.front().VariantCode;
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
