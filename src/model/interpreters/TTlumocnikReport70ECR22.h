#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Financial report of the ECR 22T/24T, 702T, 707T and 708T, whose lines carry their values a little
// differently.
class TTlumocnikReport70ECR22 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
