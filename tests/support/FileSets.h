#pragma once

#include "model/files/NewFileSet.h"

#include <memory>
#include <string>

// File sets of a test, made the way "New" makes them (BuildNewFileSet): the model's files,
// default keyboard, description texts and key functions, not modified. A test that needs a set
// "New" cannot make (damaged, or without descriptions on purpose) builds it by hand and says why.
inline std::unique_ptr<TSoubory> NewSet(const std::string &model, bool fiscal = false,
                                        const TSoubory::EditRight &mayEdit = {})
{
    return BuildNewFileSet(model, fiscal, mayEdit);
}

// A new set as if it had been saved as /data/shop.vit: windows show that name.
inline std::unique_ptr<TSoubory> ShopSet(const std::string &model, bool fiscal = false)
{
    auto set = NewSet(model, fiscal);
    set->FileName = "/data/shop.vit";
    return set;
}
