/*
 * Builds the closure box with seven day checks and a time edit in one row, and moves the days and
 * the time into and out of them. SetDays and Days index the checks 0..6 in the order the
 * constructor creates them.
 */
#include "linkforms/ClosureDaysBox.h"

#include "linkforms/FormControls.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

ClosureDaysBox::ClosureDaysBox(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("UzaverkaGroup"));
    auto *days = new QHBoxLayout(this);
    for (size_t d = 0; d < 7; ++d) {
        DenCheck[d] = new QCheckBox(this);
        // The object names are one-based, Den1Check to Den7Check, while the array index is
        // zero-based.
        DenCheck[d]->setObjectName(QStringLiteral("Den%1Check").arg(d + 1));
        days->addWidget(DenCheck[d]);
    }
    CasEdit = new QLineEdit(this);
    CasEdit->setObjectName(QStringLiteral("CasEdit"));
    // Five characters hold exactly "HH:MM".
    CasEdit->setMaxLength(5);
    CasEdit->setFixedWidth(60);
    days->addWidget(linkforms::Caption(this, "CasLabel", CasEdit));
    days->addWidget(CasEdit);
}

void ClosureDaysBox::SetDays(const std::array<bool, 7> &days, const std::string &timeText)
{
    for (size_t d = 0; d < 7; ++d)
        DenCheck[d]->setChecked(days[d]);
    // TimeText converts the text back, so the text set here returns unchanged unless the user
    // edits it.
    CasEdit->setText(platform::ToQ(timeText));
}

std::array<bool, 7> ClosureDaysBox::Days() const
{
    std::array<bool, 7> days{};
    for (size_t d = 0; d < 7; ++d)
        days[d] = DenCheck[d]->isChecked();
    return days;
}

std::string ClosureDaysBox::TimeText() const { return platform::FromQ(CasEdit->text()); }
