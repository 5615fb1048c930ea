#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// In-drawer report (file 84): one amount per line.
class TTlumocnikReport84 : public TTlumocnikReport {
protected:
    Layout Describe(const std::string &record) const override;
};
