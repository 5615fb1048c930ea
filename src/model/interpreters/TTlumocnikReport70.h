#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Financial report (files 70 and 71): the value cells a line carries depend on its two record numbers; lines
// are named by the description tables.
class TTlumocnikReport70 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
