/*
 * Builds a closure's data set as a new set of the entry's model and fiscal flag.
 */
#include "records/closures/ClosureSet.h"

#include "link/TMoneyPokladna.h"
#include "model/files/NewFileSet.h"

std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry, const TSoubory::EditRight &mayEdit)
{
    return BuildNewFileSet(entry.Type, entry.Fiskal, mayEdit);
}
