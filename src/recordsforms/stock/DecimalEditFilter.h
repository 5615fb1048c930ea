#pragma once

#include <QObject>

// Key filter of the stock windows' number edits: a decimal edit takes digits, Backspace, ","
// and "." (both typed as the locale's decimal separator); a whole-number edit digits and
// Backspace. Other typed characters are dropped; keys without a character pass.
class DecimalEditFilter : public QObject {
public:
    DecimalEditFilter(QObject *parent, bool decimal) : QObject(parent), m_decimal(decimal) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_decimal;
};
