/*
 * Shows and edits one network interface record of file 21. The combo picks the record, and Fill
 * copies its address, mask and gateway octets and its port into four edits. Each edit's change
 * handler writes its cells straight back and shows the read error beside that edit. Fill and
 * ApplyDescriptions hold a PageFilling scope, so the textChanged and currentIndexChanged signals
 * they set off stop at their Filling() check instead of writing back or refilling. When the chosen
 * record is past the file's row count, the group is disabled, a warning is shown and the edits
 * write nothing.
 */
#include "mainwindow/sysflags/F21Page.h"

#include "model/files/TSoubory.h"
#include "model/sysflags/NetConfigCodec.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/ToolIcons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFirstInterface = 1052; // "Rozhraní 1"
// Language string numbers of the two warning lines that Fill joins with a newline when the chosen
// record is missing.
constexpr int kNoData = 96;
constexpr int kReceiveFirst = 97;
// Optional digits with blanks, dots fixed: the text always reads "nnn.nnn.nnn.nnn".
const char *const kOctetsMask = "000.000.000.000; ";

} // namespace

F21Page::F21Page(SysFlagPageContext context, QWidget *parent) : SysFlagPage(21, "F21", std::move(context), parent)
{
    // The file has no defaults, so the defaults button and its bevel stay hidden.
    VychoziButton->setVisible(false);
    m_defaultsBevel->setVisible(false);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    F21RadekCombo = new QComboBox(body);
    F21RadekCombo->setObjectName(QStringLiteral("F21RadekCombo"));
    F21RadekCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    column->addWidget(F21RadekCombo, 0, Qt::AlignLeft);
    F21Group = new QGroupBox(body);
    F21Group->setObjectName(QStringLiteral("F21Group"));
    auto *grid = new QGridLayout(F21Group);
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(F21Group);
        label->setObjectName(QStringLiteral("F21%1Label").arg(i + 1));
        auto *edit = new QLineEdit(F21Group);
        edit->setObjectName(QStringLiteral("F21%1Edit").arg(i + 1));
        // Edits 1 .. 3 take dotted octets through the mask; edit 4 is the port, limited to five
        // characters.
        if (i < 3)
            edit->setInputMask(QString::fromLatin1(kOctetsMask));
        else
            edit->setMaxLength(5);
        // Every edit, port included, gets the width of a full dotted address plus 16 pixels, so
        // the column lines up.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000")) + 16);
        auto *error = new QLabel(F21Group);
        error->setObjectName(QStringLiteral("F21%1Chyba").arg(i + 1));
        QPalette red = error->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        error->setPalette(red);
        label->setBuddy(edit);
        Labels[static_cast<size_t>(i)] = label;
        Edits[static_cast<size_t>(i)] = edit;
        Errors[static_cast<size_t>(i)] = error;
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(error, i, 2);
        // The handler number is 1-based, matching EditChange's numbering.
        const int number = i + 1;
        connect(edit, &QLineEdit::textChanged, this, [this, number] { EditChange(number); });
    }
    grid->setColumnStretch(3, 1);
    column->addWidget(F21Group, 0, Qt::AlignLeft);
    F21WarnLabel = new QLabel(body);
    F21WarnLabel->setObjectName(QStringLiteral("F21WarnLabel"));
    column->addWidget(F21WarnLabel);
    F21InitButton = new QToolButton(body);
    F21InitButton->setObjectName(QStringLiteral("F21InitButton"));
    column->addWidget(F21InitButton, 0, Qt::AlignLeft);
    column->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
    // A new interface choice refills the page, except while a fill is rebuilding the combo.
    connect(F21RadekCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling())
            Fill();
    });
    ApplyTexts();
}

const widgets::WindowTexts &F21Page::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                {"F21NacistButton", 7, 8},
                {"F21OdeslatButton", 9, 10},
                // Hidden (the file has no defaults), but named like every page's.
                {"F21VychoziButton", 622, 0},
                {"F21ImportCSVButton", 879, 871},
                {"F21ExportCSVButton", 880, 876},
                {"F21Group", 1057, 0},
                {"F21InitButton", 1062, 1063},
                // Address, mask, gateway and port: each label names its edit.
                {"F211Label", 1053},
                {"F212Label", 1054},
                {"F213Label", 1055},
                {"F214Label", 1056},
            },
        .names = {{"F21RadekCombo", 1467}},
    };
    return texts;
}

void F21Page::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    SizeToolButtons();
    F21InitButton->setFixedWidth(widgets::CaptionedButtonWidth(*F21InitButton, 30));
}

void F21Page::ApplyDescriptions(const TSoubory &set)
{
    (void)set;
    // The scope keeps the clear and addItem below from setting off Fill through
    // currentIndexChanged.
    PageFilling::Scope filling(*m_context.Filling);
    const int chosen = F21RadekCombo->currentIndex();
    F21RadekCombo->clear();
    F21RadekCombo->addItem(platform::ToQ(LoadLangString(kFirstInterface)));
    // The previous choice survives only while it is in range; with the single item listed here
    // that means index 0, and an empty or out-of-range choice also falls back to 0.
    F21RadekCombo->setCurrentIndex(chosen >= 0 && chosen < F21RadekCombo->count() ? chosen : 0);
}

// With no current item the index is -1, which max turns into record 1.
int F21Page::Record() const { return std::max(0, F21RadekCombo->currentIndex()) + 1; }

void F21Page::Fill()
{
    const TSoubor *file = File();
    if (file == nullptr)
        return;
    // Taken after the null check: with no file the method returns before changing any control.
    PageFilling::Scope filling(*m_context.Filling);
    const int record = Record();
    // Records are 1-based, so record 3 needs at least three rows.
    const bool present = record <= file->RowCount();
    F21Group->setEnabled(present);
    F21WarnLabel->setText(present ? QString()
                                  : platform::ToQ(LoadLangString(kNoData) + "\n" + LoadLangString(kReceiveFirst)));
    for (QLabel *error : Errors)
        error->clear();
    if (!present) {
        for (QLineEdit *edit : Edits)
            edit->clear();
        return;
    }
    const TRadek &row = file->Row(record - 1);
    // Address, mask and gateway each take four cells starting at column 1 + 4 * i, that is columns
    // 1 .. 4, 5 .. 8 and 9 .. 12.
    for (int i = 0; i < 3; ++i)
        Edits[static_cast<size_t>(i)]->setText(platform::ToQ(NetConfigCodec::OctetsText(row, 1 + 4 * i)));
    Edits[3]->setText(platform::ToQ(NetConfigCodec::PortText(row)));
}

void F21Page::EditChange(int edit)
{
    // Signals from Fill's setText calls end here, so filling never writes back or marks the set
    // modified.
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    const int record = Record();
    // Unlike F26Page, a missing record is not created here; the change is dropped.
    if (set == nullptr || file == nullptr || record > file->RowCount())
        return;
    TRadek &row = file->Row(record - 1);
    QLabel *errorLabel = Errors.at(static_cast<size_t>(edit - 1));
    int error = 0;
    if (edit >= 1 && edit <= 3) {
        // The mask keeps every place: the blanks are part of the text read.
        const auto octets = NetConfigCodec::ReadOctets(platform::FromQ(Edits.at(static_cast<size_t>(edit - 1))->displayText()));
        // Edit 2, for example, writes columns 5 .. 8; the cells are written whatever the read
        // error.
        for (int i = 0; i < 4; ++i)
            row.SetCell(1 + 4 * (edit - 1) + i, octets.Cells[static_cast<size_t>(i)]);
        error = octets.Error;
    } else {
        const auto port = NetConfigCodec::ReadPort(platform::FromQ(Edits[3]->text()));
        // The port is split into two cells: the high part in column 13 and the low part in column
        // 14.
        row.SetCell(13, port.High);
        row.SetCell(14, port.Low);
        error = port.Error;
    }
    // The error is a language string number, with 0 meaning none; the set is marked modified even
    // when the value was wrong.
    errorLabel->setText(error == 0 ? QString() : platform::ToQ(LoadLangString(error)));
    set->Modified = true;
}
