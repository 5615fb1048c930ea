/*
 * Lays out the dialog's three radio choices, each with its explaining label, in one column, with
 * OK and StornoButton in a row below. Each toggle of a radio runs RadioClick, which enables OK
 * only while one of the three is checked. PrepareForSend resets the choice to AktualRadio and
 * hides the all-PLU option. UpdateMode reports true for either update radio.
 */
#include "mainwindow/TOdeslPLUDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/NamedWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using widgets::Named;

TOdeslPLUDialog::TOdeslPLUDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OdeslPLUDialog"));
    Label1 = Named<QLabel>(this, "Label1");
    PrepsatRadio = Named<QRadioButton>(this, "PrepsatRadio");
    Label4 = Named<QLabel>(this, "Label4");
    AktualRadio = Named<QRadioButton>(this, "AktualRadio");
    Label5 = Named<QLabel>(this, "Label5");
    AktualVseRadio = Named<QRadioButton>(this, "AktualVseRadio");
    AktualVseLabel = Named<QLabel>(this, "AktualVseLabel");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    for (QLabel *label : {Label1, Label4, Label5, AktualVseLabel})
        label->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    for (QWidget *w : {static_cast<QWidget *>(PrepsatRadio), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(AktualRadio), static_cast<QWidget *>(Label5),
                       static_cast<QWidget *>(AktualVseRadio), static_cast<QWidget *>(AktualVseLabel)})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);

    // AktualRadio is checked before the toggled connections below exist, so RadioClick does not
    // run here. OK stays disabled until a toggle or PrepareForSend enables it.
    AktualRadio->setChecked(true);
    OKButton->setEnabled(false);
    OKButton->setDefault(true);
    for (QRadioButton *radio : {PrepsatRadio, AktualRadio, AktualVseRadio})
        connect(radio, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TOdeslPLUDialog::LanguageTexts()
{
    // AktualVseRadio and AktualVseLabel have no entry here, so this table sets no text for them.
    static const widgets::WindowTexts texts{
        .caption = 237,
        .controls = {{"Label1", 238},
                     {"PrepsatRadio", 239},
                     {"Label4", 240},
                     {"AktualRadio", 241},
                     {"Label5", 242},
                     {"OKButton", 134},
                     {"StornoButton", 135}},
    };
    return texts;
}

void TOdeslPLUDialog::PrepareForSend()
{
    // Exclusive radios cannot all be cleared one by one.
    for (QRadioButton *radio : {PrepsatRadio, AktualRadio, AktualVseRadio})
        radio->setAutoExclusive(false);
    // Each call that unchecks a checked radio emits toggled, so RadioClick runs and OK is disabled
    // while all three radios are clear.
    PrepsatRadio->setChecked(false);
    AktualRadio->setChecked(false);
    AktualVseRadio->setChecked(false);
    for (QRadioButton *radio : {PrepsatRadio, AktualRadio, AktualVseRadio})
        radio->setAutoExclusive(true);
    // The mode that keeps the register's sales is chosen, so Enter sends at once; overwriting
    // stays a choice the user makes.
    AktualRadio->setChecked(true);
    AktualRadio->setFocus();
    // At this point AktualRadio is checked, so OK ends up enabled and Enter triggers the default
    // OK button.
    RadioClick();
    AktualVseRadio->hide();
    AktualVseLabel->hide();
    // PrepsatRadio is enabled on every call, whatever state it was left in.
    PrepsatRadio->setEnabled(true);
}

// OK is enabled only while one radio is checked, so after an accept, false means PrepsatRadio was
// the choice.
bool TOdeslPLUDialog::UpdateMode() const { return AktualRadio->isChecked() || AktualVseRadio->isChecked(); }

void TOdeslPLUDialog::RadioClick()
{
    OKButton->setEnabled(PrepsatRadio->isChecked() || AktualRadio->isChecked() || AktualVseRadio->isChecked());
}
