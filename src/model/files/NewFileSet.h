#pragma once

#include "model/files/TSoubory.h"

#include <memory>
#include <string>

// A fresh set of one model, as "New" makes it and as a closure reads a register into: model
// name and fiscal flag as given, the variant code of the first row of the model's variant
// choice (0 for a model without codes), code page 1250, field separator ';', shaped for the
// model, with the model's default keyboard, its description texts and its key functions, in
// that order (the key functions rename and remove entries the descriptions put in). No file
// name, not modified. A description line that does not read raises EConvertError.
std::unique_ptr<TSoubory> BuildNewFileSet(const std::string &modelName, bool fiscal,
                                          const TSoubory::EditRight &mayEdit = {});
