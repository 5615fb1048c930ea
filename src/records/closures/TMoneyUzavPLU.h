#pragma once

#include <string>

// One line of the PLU-sales print of closures; PLUCode is the key of the list.
struct TMoneyUzavPLU {
    std::string GoodsName;
    std::string PLUCode;
    double Turnover = 0; // register value in hundredths / 100
    double Quantity = 0; // register value in thousandths / 1000
};
