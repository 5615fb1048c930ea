/*
 * Builds the print-range dialog that asks whether a report over closures covers the selected
 * closure or a period between two date-and-time points, and returns that choice as a flag plus two
 * day counts. The constructor lays out the widgets and wires the two radios so that after any
 * click exactly one of them is checked. DatumRadioClick enables the four date and time edits only
 * while the period radio is checked. PresetOnFirstUse is called before each showing and fills the
 * edits only while neither radio has ever been checked, so later showings keep the last choice.
 * OKButtonClick checks a period before accepting, and Start and End are read once the dialog is
 * accepted.
 */
#include "recordsforms/closures/TTiskUzaverkyDialog.h"

#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureChoice.h"
#include "records/closures/ClosureDateTime.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using widgets::Named;

TTiskUzaverkyDialog::TTiskUzaverkyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TiskUzaverkyDialog"));
    Label1 = Named<QLabel>(this, "Label1");
    AktualRadio = Named<QRadioButton>(this, "AktualRadio");
    DatumRadio = Named<QRadioButton>(this, "DatumRadio");
    OdLabel = Named<QLabel>(this, "OdLabel");
    DoLabel = Named<QLabel>(this, "DoLabel");
    DatumOdEdit = Named<QDateEdit>(this, "DatumOdEdit");
    DatumDoEdit = Named<QDateEdit>(this, "DatumDoEdit");
    CasOdEdit = Named<QTimeEdit>(this, "CasOdEdit");
    CasDoEdit = Named<QTimeEdit>(this, "CasDoEdit");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    // Neither radio is checked until the first use presets them.
    auto *radios = new QButtonGroup(this);
    // The group is not exclusive and each radio's auto-exclusivity is off, so both radios can
    // start unchecked. PresetOnFirstUse reads that unchecked pair as the first use, and the click
    // handlers below keep the two radios exclusive by hand.
    radios->setExclusive(false);
    radios->addButton(AktualRadio);
    radios->addButton(DatumRadio);
    for (QRadioButton *radio : {AktualRadio, DatumRadio})
        radio->setAutoExclusive(false);
    // Two-digit day and month, with the separator of the UI language's dates.
    const QChar separator = QLatin1Char(LanguageFormats::DateSeparator(Language::Current().Base()));
    for (QDateEdit *edit : {DatumOdEdit, DatumDoEdit}) {
        edit->setCalendarPopup(true);
        // With a '.' separator the format becomes dd.MM.yyyy; the same separator goes between day,
        // month and year.
        edit->setDisplayFormat(QStringLiteral("dd%1MM%1yyyy").arg(separator));
    }
    for (QTimeEdit *edit : {CasOdEdit, CasDoEdit})
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto *period = new QGridLayout;
    period->addWidget(OdLabel, 0, 0);
    period->addWidget(DatumOdEdit, 0, 1);
    period->addWidget(CasOdEdit, 0, 2);
    period->addWidget(DoLabel, 1, 0);
    period->addWidget(DatumDoEdit, 1, 1);
    period->addWidget(CasDoEdit, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(AktualRadio);
    layout->addWidget(DatumRadio);
    layout->addLayout(period);
    layout->addLayout(buttons);

    OKButton->setDefault(true);
    // With auto-exclusivity off, clicking a radio that is already checked would uncheck it.
    // Setting both states here keeps the clicked radio checked and the other unchecked, and the
    // edits then follow the new state.
    connect(AktualRadio, &QRadioButton::clicked, this, [this] {
        AktualRadio->setChecked(true);
        DatumRadio->setChecked(false);
        DatumRadioClick();
    });
    connect(DatumRadio, &QRadioButton::clicked, this, [this] {
        DatumRadio->setChecked(true);
        AktualRadio->setChecked(false);
        DatumRadioClick();
    });
    connect(OKButton, &QPushButton::clicked, this, &TTiskUzaverkyDialog::OKButtonClick);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // At construction neither radio is checked, so the edits start disabled.
    DatumRadioClick();
}

const widgets::WindowTexts &TTiskUzaverkyDialog::LanguageTexts()
{
    // ui: 134, 135, 1747-1752
    static const widgets::WindowTexts texts{1747,
                                            {{"Label1", 1748},
                                             {"AktualRadio", 1749},
                                             {"DatumRadio", 1750},
                                             {"OdLabel", 1751},
                                             {"DoLabel", 1752},
                                             {"OKButton", 134},
                                             {"StornoButton", 135}}};
    return texts;
}

void TTiskUzaverkyDialog::PresetOnFirstUse(double closureTime)
{
    // A checked radio means the dialog has been used before, so its choice and times are kept as
    // the user left them.
    if (AktualRadio->isChecked() || DatumRadio->isChecked())
        return;
    AktualRadio->setChecked(true);
    QDate date;
    QTime time;
    // Both ends of the period start at the closure's own moment. A period accepted without editing
    // therefore runs from that moment to the same moment.
    closure_time::ToDateAndTime(closureTime, &date, &time);
    DatumOdEdit->setDate(date);
    DatumDoEdit->setDate(date);
    CasOdEdit->setTime(time);
    CasDoEdit->setTime(time);
    // AktualRadio is now checked, so this disables the edits.
    DatumRadioClick();
}

bool TTiskUzaverkyDialog::PeriodChosen() const
{
    return DatumRadio->isChecked();
}

double TTiskUzaverkyDialog::Start() const
{
    // The date edit and the time edit are joined into one day count. The disabled edits are read
    // too; they still hold the preset or the last values.
    return closure_time::FromDateTime(DatumOdEdit->date(), CasOdEdit->time());
}

double TTiskUzaverkyDialog::End() const
{
    return closure_time::FromDateTime(DatumDoEdit->date(), CasDoEdit->time());
}

void TTiskUzaverkyDialog::DatumRadioClick()
{
    const bool period = DatumRadio->isChecked();
    for (QWidget *edit : std::initializer_list<QWidget *>{DatumOdEdit, DatumDoEdit, CasOdEdit, CasDoEdit})
        edit->setEnabled(period);
}

void TTiskUzaverkyDialog::OKButtonClick()
{
    if (PeriodChosen()) {
        // A non-empty text from CheckPeriod is shown as a warning, and returning without accept()
        // keeps the dialog open so the times can be corrected. With AktualRadio checked, no check
        // runs.
        const std::string warning = ClosureChoice::CheckPeriod(Start(), End());
        if (!warning.empty()) {
            widgets::ShowWarning(this, windowTitle(), platform::ToQ(warning));
            return;
        }
    }
    accept();
}
