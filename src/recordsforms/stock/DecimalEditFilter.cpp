/*
 * A key event filter for line edits. It lets keys without a single printable ASCII character
 * through and drops single non-ASCII characters. It then asks DecimalKeyFilter whether a printable
 * character is kept, replaced or dropped; a replacement is inserted into the edit by hand.
 */
#include "recordsforms/stock/DecimalEditFilter.h"

#include "model/text/LanguageFormats.h"
#include "records/stock/DecimalKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

bool DecimalEditFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent *>(event)->text();
    // Here false passes the event on and true drops it. An empty or multi-character text, or a
    // control character, passes; a single character above 0x7e is dropped.
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() > 0x7e) {
        // Keys without a printable character pass (Backspace, arrows, Enter, Tab); other
        // letters are dropped.
        return text.size() == 1 && text.at(0).unicode() > 0x7e;
    }
    const char typed = static_cast<char>(text.at(0).unicode());
    // m_decimal chooses the rule. A decimal edit also gets the locale's decimal separator to map
    // onto.
    const std::optional<char> put = m_decimal
                                        ? DecimalKeyFilter::Decimal(typed, LanguageFormats::DecimalSeparator())
                                        : DecimalKeyFilter::Digits(typed);
    if (!put)
        return true;
    // When the filter maps the key to another character, for example "." to a locale's ",", that
    // character is inserted directly and the original key is swallowed. Only a QLineEdit gets the
    // insert.
    if (*put != typed) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->insert(QString(QLatin1Char(*put)));
        return true;
    }
    // An unchanged key reaches the edit in the normal way.
    return false;
}
