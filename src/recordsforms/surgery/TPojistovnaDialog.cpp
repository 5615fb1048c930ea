/*
 * Dialog for entering one new insurer, with a code field and a name field above OK and Storno. Ask
 * clears both fields, resets Code and runs modally. OK goes through OKButtonClick, which lets
 * InsurerList::EntryProblem judge the entry and closes the dialog only when it reports no problem.
 */
#include "recordsforms/surgery/TPojistovnaDialog.h"

#include "platform/CodePage.h"
#include "records/surgery/InsurerList.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using widgets::Named;

TPojistovnaDialog::TPojistovnaDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PojistovnaDialog"));
    KodLabel = Named<QLabel>(this, "KodLabel");
    KodEdit = Named<QLineEdit>(this, "KodEdit");
    NazevLabel = Named<QLabel>(this, "NazevLabel");
    NazevEdit = Named<QLineEdit>(this, "NazevEdit");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    KodLabel->setBuddy(KodEdit);
    NazevLabel->setBuddy(NazevEdit);
    KodEdit->setMaximumWidth(80);
    NazevEdit->setMinimumWidth(260);

    auto *fields = new QFormLayout;
    fields->addRow(KodLabel, KodEdit);
    fields->addRow(NazevLabel, NazevEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    OKButton->setDefault(true);
    // OK is not tied straight to accept, so an invalid entry keeps the dialog open.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TPojistovnaDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        1785,
        {{"KodLabel", 1786}, {"NazevLabel", 916}, {"OKButton", 134}, {"StornoButton", 135}},
    };
    return texts;
}

std::string TPojistovnaDialog::Name() const
{
    return platform::FromQ(NazevEdit->text());
}

bool TPojistovnaDialog::Ask()
{
    KodEdit->clear();
    NazevEdit->clear();
    KodEdit->setFocus();
    // Code is reset so that a cancelled run never leaves the previously accepted code behind.
    Code = 0;
    return (RunModal ? RunModal(*this) : exec()) == QDialog::Accepted;
}

void TPojistovnaDialog::OKButtonClick()
{
    int code = 0;
    // Only the code text is trimmed; the name goes in as typed. EntryProblem writes the parsed
    // code into code.
    const std::string problem = InsurerList::EntryProblem(platform::FromQ(KodEdit->text().trimmed()), Name(), &code);
    if (!problem.empty()) {
        widgets::ShowWarning(this, windowTitle(), platform::ToQ(problem));
        (code == 0 ? KodEdit : NazevEdit)->setFocus();
        return;
    }
    // Code is set only on acceptance, so callers read it after a true Ask.
    Code = code;
    accept();
}
