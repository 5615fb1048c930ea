#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// Link-PLU report (files 77, 78).
class TTlumocnikReport77 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;
};
