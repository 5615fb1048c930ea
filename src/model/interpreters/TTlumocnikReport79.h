#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Clerk and cashier report (files 79 to 82): named lines per clerk.
class TTlumocnikReport79 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
