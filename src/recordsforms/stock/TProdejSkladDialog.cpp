/*
 * The sales load options dialog, in two groups of radio buttons: add to or replace the sales
 * column, and the daily or the periodic report. Prepare resets the first group to no choice and
 * sets the second from the flag. OKButtonClick refuses to close until add or replace is chosen.
 * The radios are auto-exclusive within each group box, so each group holds at most one choice.
 */
#include "recordsforms/stock/TProdejSkladDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Language string of the warning when neither add nor replace is chosen.
constexpr int NoChoiceStringId = 946;

// Adds the radio to the group's layout, so the group must already have one; the constructor
// creates it just before calling this.
QRadioButton *Radio(QGroupBox *group, const char *name)
{
    auto *radio = new QRadioButton(group);
    radio->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(radio);
    return radio;
}

// A checked auto-exclusive radio button cannot be unchecked directly, so exclusivity is switched
// off for the change and back on afterwards.
void Uncheck(QRadioButton *radio)
{
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

} // namespace

const widgets::WindowTexts &TProdejSkladDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{936,
                                            {{"ZpusobGroup", 944},
                                             {"PricistRadio", 940},
                                             {"NahraditRadio", 941},
                                             {"ZpravaGroup", 945},
                                             {"DenniRadio", 942},
                                             {"PeriodickaRadio", 943},
                                             {"OKButton", 343},
                                             {"StornoButton", 135}}};
    return texts;
}

TProdejSkladDialog::TProdejSkladDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProdejSkladDialog"));
    auto *column = new QVBoxLayout(this);
    ZpusobGroup = new QGroupBox(this);
    ZpusobGroup->setObjectName(QStringLiteral("ZpusobGroup"));
    // The layout belongs to the group, and Radio finds it through group->layout().
    new QVBoxLayout(ZpusobGroup);
    PricistRadio = Radio(ZpusobGroup, "PricistRadio");
    NahraditRadio = Radio(ZpusobGroup, "NahraditRadio");
    ZpravaGroup = new QGroupBox(this);
    ZpravaGroup->setObjectName(QStringLiteral("ZpravaGroup"));
    new QVBoxLayout(ZpravaGroup);
    DenniRadio = Radio(ZpravaGroup, "DenniRadio");
    PeriodickaRadio = Radio(ZpravaGroup, "PeriodickaRadio");
    column->addWidget(ZpusobGroup);
    column->addWidget(ZpravaGroup);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *storno = new QPushButton(this);
    storno->setObjectName(QStringLiteral("StornoButton"));
    buttons->addWidget(ok);
    buttons->addWidget(storno);
    column->addLayout(buttons);
    // The dialog keeps the size its contents need and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &TProdejSkladDialog::OKButtonClick);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

// Both mode radios are cleared on every run, so a choice from an earlier load never carries over.
// Exactly one of daily and periodic ends up checked.
void TProdejSkladDialog::Prepare(bool periodic)
{
    Uncheck(PricistRadio);
    Uncheck(NahraditRadio);
    DenniRadio->setChecked(!periodic);
    PeriodickaRadio->setChecked(periodic);
}

void TProdejSkladDialog::OKButtonClick()
{
    // The warning leaves the dialog open for the user to choose.
    if (!PricistRadio->isChecked() && !NahraditRadio->isChecked()) {
        widgets::ShowWarning(this, windowTitle(), platform::ToQ(LoadLangString(NoChoiceStringId)));
        return;
    }
    accept();
}
