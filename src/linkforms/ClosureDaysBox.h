#pragma once

#include <QGroupBox>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;

// The register window's automatic closure: a check for each day of the week, Monday first, and
// the time of day the closure runs. The box owns its controls; the window reads and fills them.
class ClosureDaysBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ClosureDaysBox(QWidget *parent = nullptr);

    void SetDays(const std::array<bool, 7> &days, const std::string &timeText);
    std::array<bool, 7> Days() const;
    // The time as typed, "HH:MM" (CP1250).
    std::string TimeText() const;

    std::array<QCheckBox *, 7> DenCheck;
    QLineEdit *CasEdit;
};
