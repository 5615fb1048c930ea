#pragma once

#include <string>

// Which option switches the clerk dialog shows for a register model.
namespace ClerkOptions {

// The data set's option-switch set (1..15) that holds the clerk options of the model; 0 when
// the model has none of its own and the switches of file 6 itself apply.
int OptionSetFor(const std::string &model);

// Whether the clerks of the model have the third status column (cell 8), shown as a third list.
bool HasThirdColumn(const std::string &model, bool meridan);

} // namespace ClerkOptions
