/*
 * Builds the insurer overview dialog: an insurer combo, two date editors and a size combo in a
 * grid, above OK and Storno. Fill loads the caller's insurer items and defaults, and Ask runs the
 * dialog modally, or through RunModal when that is set. Choice then reads back the two dates, the
 * insurer code kept as item data and the size index. Nothing is checked here: OK accepts any
 * dates, even a From after To.
 */
#include "recordsforms/surgery/TLekarTiskDialog.h"

#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using widgets::Named;

TLekarTiskDialog::TLekarTiskDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LekarTiskDialog"));
    PojistovnyLabel = Named<QLabel>(this, "PojistovnyLabel");
    PojistovnyCombo = Named<QComboBox>(this, "PojistovnyCombo");
    DatumOdLabel = Named<QLabel>(this, "DatumOdLabel");
    DatumOd = Named<QDateEdit>(this, "DatumOd");
    DatumDoLabel = Named<QLabel>(this, "DatumDoLabel");
    DatumDo = Named<QDateEdit>(this, "DatumDo");
    PismoLabel = Named<QLabel>(this, "PismoLabel");
    PismoCombo = Named<QComboBox>(this, "PismoCombo");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    // Both dates show in the current language's date format and open a calendar popup.
    for (QDateEdit *date : {DatumOd, DatumDo}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QString::fromLatin1(LanguageFormats::DateFormat(Language::Current().Base())));
    }
    PojistovnyCombo->setMinimumWidth(300);
    // The buddies let each label's mnemonic move the focus to its field.
    PojistovnyLabel->setBuddy(PojistovnyCombo);
    DatumOdLabel->setBuddy(DatumOd);
    DatumDoLabel->setBuddy(DatumDo);
    PismoLabel->setBuddy(PismoCombo);

    auto *grid = new QGridLayout;
    grid->addWidget(PojistovnyLabel, 0, 0, 1, 4);
    grid->addWidget(PojistovnyCombo, 1, 0, 1, 4);
    grid->addWidget(DatumOdLabel, 2, 0);
    grid->addWidget(DatumOd, 2, 1);
    grid->addWidget(DatumDoLabel, 2, 2);
    grid->addWidget(DatumDo, 2, 3);
    grid->addWidget(PismoLabel, 3, 0);
    grid->addWidget(PismoCombo, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TLekarTiskDialog::LanguageTexts()
{
    // The table is built once, on the first call. The first position holds the title id, then come
    // the label and button captions, then the item captions listed for PismoCombo. Fill's range
    // check on Size counts whatever items the combo holds when it runs.
    static const widgets::WindowTexts texts{
        1778,
        {{"PojistovnyLabel", 1782},
         {"DatumOdLabel", 1783},
         {"DatumDoLabel", 1795},
         {"PismoLabel", 1784},
         {"OKButton", 129},
         {"StornoButton", 135}},
        {{"PismoCombo", {1779, 1780, 1781}}},
    };
    return texts;
}

void TLekarTiskDialog::Fill(const std::vector<std::pair<std::string, int>> &insurers, const LekarTiskChoice &defaults)
{
    PojistovnyCombo->clear();
    // The code is stored as item data, which Choice reads back with toInt. The text is converted
    // from code page 1250 by ToQ.
    for (const auto &[text, code] : insurers)
        PojistovnyCombo->addItem(platform::ToQ(text), code);
    // Index 0 is chosen on each fill, so an earlier pick does not carry over. On an empty list
    // nothing can be chosen, and Choice then yields Insurer 0, which means all insurers.
    PojistovnyCombo->setCurrentIndex(0);
    DatumOd->setDate(defaults.From);
    DatumDo->setDate(defaults.To);
    // With three items, a stored Size of 5 or -1 chooses 0, while a Size of 2 stays 2.
    PismoCombo->setCurrentIndex(defaults.Size >= 0 && defaults.Size < PismoCombo->count() ? defaults.Size : 0);
}

LekarTiskChoice TLekarTiskDialog::Choice() const
{
    LekarTiskChoice choice;
    choice.From = DatumOd->date();
    choice.To = DatumDo->date();
    choice.Insurer = PojistovnyCombo->currentData().toInt();
    choice.Size = PismoCombo->currentIndex();
    return choice;
}

bool TLekarTiskDialog::Ask()
{
    return (RunModal ? RunModal(*this) : exec()) == QDialog::Accepted;
}
