#pragma once

#include "model/interpreters/TTlumocnikReport.h"

// PLU report (files 74, 75, 90): the PLU number is one 16-bit value, the EAN a field of its own.
// The online PLU answer (file 90) also knows the register's "no such PLU" record, whose value
// bytes 2-9 are all FFh: it becomes a row of "F" cells (amount 14, cells 4 and 5 8 each) that
// the PLU watch recognises; in any other record an F nibble stays a data error.
class TTlumocnikReport74 : public TTlumocnikReport {
public:
    void SetKnowsMissingPlu(bool on) { m_knowsMissingPlu = on; }
    bool KnowsMissingPlu() const { return m_knowsMissingPlu; }
    bool IsMissingPluRecord(const std::string &record) const;

    std::string RecordToRow(const std::string &record) const override;
    std::string CheckRecord(const TSoubor &file, const std::string &record) const override;

protected:
    Layout Describe(const std::string &record) const override;
    std::string Identification(const TSoubor &file, const std::string &record) const override;

private:
    bool m_knowsMissingPlu = false;
};
