#pragma once

#include "model/files/StockQuantity.h"

#include <cmath>

// A stock quantity written in units in a test ("2.5"); tests use small values a double holds.
inline StockQuantity Units(double units)
{
    return StockQuantity::FromThousandths(std::llround(units * 1000.0));
}
