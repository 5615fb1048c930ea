/*
 * Assign copies every field of another connection by plain assignment.
 */
#include "link/TPripojeni.h"

void TPripojeni::Assign(const TPripojeni &source) { *this = source; }
