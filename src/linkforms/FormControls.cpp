#include "linkforms/FormControls.h"

#include "platform/CodePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace linkforms {

QLabel *Caption(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

QLineEdit *DigitsEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QComboBox *Combo(QWidget *parent, const char *name, const std::vector<std::string> &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // The items get their texts in the user's language later, and again at each language
    // change: the combo widens with them ("ungerade" is not cut to "ungerad").
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string &item : items)
        combo->addItem(platform::ToQ(item));
    return combo;
}

} // namespace linkforms
