#pragma once

#include "model/files/TSoubory.h"

#include <memory>

class TMoneyPokladna;

// The data set a closure reads one register into: a new set of the entry's model (`Type`)
// and fiscal flag, built as "New" builds one (BuildNewFileSet). It has no file name and is
// not modified, so nothing asks to save it. mayEdit: the rights of the logged-in user, as for
// any set the main window shows (none: every file the model lets edit). A description line
// that does not read raises EConvertError.
std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry,
                                          const TSoubory::EditRight &mayEdit = {});
