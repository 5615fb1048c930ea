#pragma once

#include <string>

// Register model designations and receipt-header geometry by model type code.

// A blank and the designation (" 511T"); a single blank for an unknown code.
std::string ModelNameByType(int code);
int HeaderWidthByType(int code);
int HeaderLinesByType(int code, bool fiscal);
