#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Department report (files 72, 73, 76): amount, count, quantity and a flag per department.
class TTlumocnikReport72 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
