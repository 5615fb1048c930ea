#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Department report of the ECR 903F, which adds a second quantity.
class TTlumocnikReport72a : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
