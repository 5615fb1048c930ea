#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Per-operator totals of a closure for the operator-sales print: flags and three totals per
// operator, both indexed from 1 (operator 1..43, total 1..3) as the print numbers them.
struct TMoneyUzavObsluha {
    static constexpr int OperatorCount = 43;
    static constexpr int TotalCount = 3;

    // Index 0 is unused so that operator n lives at n.
    std::array<uint8_t, OperatorCount + 1> Flags{};
    std::array<std::array<double, TotalCount + 1>, OperatorCount + 1> Totals{};

    uint8_t &Flag(int op) { return Flags.at(static_cast<size_t>(op)); }
    double &Total(int op, int n) { return Totals.at(static_cast<size_t>(op)).at(static_cast<size_t>(n)); }
};
