/*
 * Builds the dialog that asks for the period of receipt files to delete: a text, two date editors,
 * a bold red warning, and OK and Storno. Ask loads the caller's dates, runs modally or through
 * RunModal, and writes the edited dates back only on acceptance. No check is made that From comes
 * before To.
 */
#include "recordsforms/surgery/TVymazLekarDialog.h"

#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using widgets::Named;

TVymazLekarDialog::TVymazLekarDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VymazLekarDialog"));
    Label1 = Named<QLabel>(this, "Label1");
    DatumOdLabel = Named<QLabel>(this, "DatumOdLabel");
    DatumOd = Named<QDateEdit>(this, "DatumOd");
    DatumDoLabel = Named<QLabel>(this, "DatumDoLabel");
    DatumDo = Named<QDateEdit>(this, "DatumDo");
    WarningLabel = Named<QLabel>(this, "WarningLabel");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    // Both dates use the current language's date format and open a calendar popup.
    for (QDateEdit *date : {DatumOd, DatumDo}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QString::fromLatin1(LanguageFormats::DateFormat(Language::Current().Base())));
    }
    DatumOdLabel->setBuddy(DatumOd);
    DatumDoLabel->setBuddy(DatumDo);
    // Word wrap and a minimum width let a long warning wrap instead of widening the dialog.
    WarningLabel->setWordWrap(true);
    WarningLabel->setMinimumWidth(360);
    QFont bold = WarningLabel->font();
    bold.setBold(true);
    WarningLabel->setFont(bold);
    QPalette red = WarningLabel->palette();
    // The red comes from the label palette's WindowText role, together with the bold font set
    // above.
    red.setColor(QPalette::WindowText, Qt::red);
    WarningLabel->setPalette(red);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(DatumOdLabel, 1, 0);
    grid->addWidget(DatumOd, 1, 1);
    grid->addWidget(DatumDoLabel, 1, 2);
    grid->addWidget(DatumDo, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(WarningLabel);
    layout->addLayout(buttons);

    // Storno is the default button, so Enter cancels instead of deleting.
    StornoButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TVymazLekarDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        1790,
        {{"Label1", 1791},
         {"DatumOdLabel", 1794},
         {"DatumDoLabel", 1795},
         {"WarningLabel", 1792},
         {"OKButton", 1793},
         {"StornoButton", 135}},
    };
    return texts;
}

bool TVymazLekarDialog::Ask(QDate &from, QDate &to)
{
    DatumOd->setDate(from);
    DatumDo->setDate(to);
    // When the dialog is rejected, from and to keep the caller's values.
    if ((RunModal ? RunModal(*this) : exec()) != QDialog::Accepted)
        return false;
    from = DatumOd->date();
    to = DatumDo->date();
    return true;
}
