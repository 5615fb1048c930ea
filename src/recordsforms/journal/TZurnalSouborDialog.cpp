/*
 * A two-item question box: append to the existing file (item 0) or write over it (item 1). Choose
 * puts the given text into the label, runs the dialog and maps the result to an index. The radio
 * state stays between calls, so a repeat shows the last answer, and SetItemIndex can preset it.
 */
#include "recordsforms/journal/TZurnalSouborDialog.h"

#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using widgets::Named;

TZurnalSouborDialog::TZurnalSouborDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZurnalSouborDialog"));
    SouborLabel = Named<QLabel>(this, "SouborLabel");
    SouborLabel->setWordWrap(true);
    JakRadioGroup = Named<QGroupBox>(this, "JakRadioGroup");
    JakRadioItem0 = Named<QRadioButton>(JakRadioGroup, "JakRadioItem0");
    JakRadioItem1 = Named<QRadioButton>(JakRadioGroup, "JakRadioItem1");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");

    auto *items = new QVBoxLayout(JakRadioGroup);
    items->addWidget(JakRadioItem0);
    items->addWidget(JakRadioItem1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SouborLabel);
    layout->addWidget(JakRadioGroup);
    layout->addLayout(buttons);

    // A fresh dialog offers appending.
    JakRadioItem0->setChecked(true);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    ApplyLanguage();
}

const widgets::WindowTexts &TZurnalSouborDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        279,
        {{"JakRadioGroup", 280},
         {"JakRadioItem0", 281},
         {"JakRadioItem1", 282},
         {"OKButton", 134},
         {"StornoButton", 135}},
        {},
        {},
    };
    return texts;
}

void TZurnalSouborDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

int TZurnalSouborDialog::ItemIndex() const
{
    // Any state but item 1 checked reads as 0.
    return JakRadioItem1->isChecked() ? 1 : 0;
}

void TZurnalSouborDialog::SetItemIndex(int index)
{
    (index == 1 ? JakRadioItem1 : JakRadioItem0)->setChecked(true);
}

int TZurnalSouborDialog::Choose(const QString &text)
{
    SouborLabel->setText(text);
    // A RunModal hook replaces exec when set.
    const int result = RunModal ? RunModal(*this) : exec();
    // OK gives 0 or 1. Storno, or any other close, gives -1.
    return result == QDialog::Accepted ? ItemIndex() : -1;
}
