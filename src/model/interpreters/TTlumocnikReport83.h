#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Hourly report (file 83): amount and count per hour.
class TTlumocnikReport83 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
