/*
 * Builds the label print dialog: eight edits in the order of LabelDialogRules::Field, an up/down
 * stepper for copies, two labels with the computed label and page counts, and OK and cancel
 * buttons. Prepare records the item count, loads the stored values and computes the counts. Each
 * change of copies, missing, across or down recomputes the counts through LabelCounts. An event
 * filter on every edit drops typed characters the rules reject. OK validates all eight texts with
 * the rules and accepts the dialog only with a valid sheet.
 */
#include "recordsforms/TStitkyDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/print/LabelCounts.h"
#include "widgets/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Rules = LabelDialogRules;

// objectNames of the edits in the order of LabelDialogRules::Field.
const char *const kEditNames[Rules::FieldCount] = {"KopieEdit", "ChybiEdit", "SirkaEdit", "VyskaEdit",
                                                   "HorniEdit", "DolniEdit", "LevyEdit",  "PravyEdit"};

// The object name is what ApplyWindowTexts uses to find the label's text.
QLabel *NamedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

const widgets::WindowTexts &TStitkyDialog::LanguageTexts()
{
    // The table ties object names to language string ids; the four unit labels get "mm" in every
    // language, and the stepper's arrow buttons have ids of their own.
    static const widgets::WindowTexts texts{
        960,
        {
            {"Label1", 961},
            {"Label2", 962},
            {"Label3", 963},
            {"Label4", 964},
            {"Label5", 965},
            {"FormatGroup", 966},
            {"Label6", 967},
            {"Label7", 968},
            {"Label8", 969},
            {"Label9", 970},
            {"Label10", 971},
            {"Label11", 972},
            {"OKButton", 129},
            {"StornoButton", 135},
        },
        {},
        {{"Label12", "mm"}, {"Label13", "mm"}, {"Label14", "mm"}, {"Label15", "mm"}},
        -1,
        {},
        {},
        {},
        {{"KopieNahoruButton", 1346}, {"KopieDoluButton", 1347}},
    };
    return texts;
}

TStitkyDialog::TStitkyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StitkyDialog"));
    // Fields from Across onward take two characters in a narrower edit; Copies and Missing get the
    // wider 60.
    for (int f = 0; f < Rules::FieldCount; ++f) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kEditNames[f]));
        // Across, down and the margins take two characters.
        if (f >= Rules::Across)
            edit->setMaxLength(2);
        edit->setFixedWidth(f >= Rules::Across ? 36 : 60);
        // Each edit goes through eventFilter before it sees a key.
        edit->installEventFilter(this);
        m_edits[f] = edit;
    }
    auto *column = new QVBoxLayout(this);

    auto *copies = new QHBoxLayout;
    copies->addWidget(NamedLabel(this, "Label1"));
    copies->addWidget(m_edits[Rules::Copies]);
    auto *upDown = new QWidget(this);
    upDown->setObjectName(QStringLiteral("KopieUpDown"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Step 1 is the up arrow and -1 the down arrow; auto-repeat keeps clicking while a button is
    // held.
    for (int step : {1, -1}) {
        auto *arrow = new QToolButton(upDown);
        arrow->setObjectName(QLatin1String(step > 0 ? "KopieNahoruButton" : "KopieDoluButton"));
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(18, 12);
        arrow->setAutoRepeat(true);
        connect(arrow, &QToolButton::clicked, this, [this, step] { StepCopies(step); });
        arrows->addWidget(arrow);
    }
    copies->addWidget(upDown);
    copies->addWidget(NamedLabel(this, "Label2"));
    copies->addStretch(1);
    column->addLayout(copies);

    auto *top = new QGridLayout;
    top->addWidget(NamedLabel(this, "Label3"), 0, 0);
    top->addWidget(m_edits[Rules::Missing], 0, 1);
    top->addWidget(NamedLabel(this, "Label4"), 1, 0);
    m_stitkuLabel = NamedLabel(this, "StitkuLabel");
    top->addWidget(m_stitkuLabel, 1, 1);
    top->addWidget(NamedLabel(this, "Label5"), 2, 0);
    m_stranekLabel = NamedLabel(this, "StranekLabel");
    top->addWidget(m_stranekLabel, 2, 1);
    top->setColumnStretch(2, 1);
    column->addLayout(top);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("FormatGroup"));
    auto *format = new QGridLayout(group);
    const char *const labels[] = {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"};
    const char *const units[] = {nullptr, nullptr, "Label12", "Label13", "Label14", "Label15"};
    for (int i = 0; i < 6; ++i) {
        format->addWidget(NamedLabel(group, labels[i]), i, 0);
        // Across plus 0 to 5 covers the last six fields; each edit is moved into the group box so
        // it sits in its grid.
        QLineEdit *edit = m_edits[Rules::Across + i];
        edit->setParent(group);
        format->addWidget(edit, i, 1);
        // Across and down have no unit label; only the four margins show "mm".
        if (units[i] != nullptr)
            format->addWidget(NamedLabel(group, units[i]), i, 2);
    }
    format->setColumnStretch(3, 1);
    column->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    auto *storno = new QPushButton(this);
    storno->setObjectName(QStringLiteral("StornoButton"));
    buttons->addWidget(storno);
    column->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TStitkyDialog::OKButtonClick);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    // KopieEditChange and ChybiEditChange.
    for (int f : {Rules::Copies, Rules::Missing, Rules::Across, Rules::Down})
        connect(m_edits[f], &QLineEdit::textChanged, this, [this] { UpdateCounts(); });

    // The dialog takes the size its texts need, in every language.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Texts are applied only after every named widget exists, so each name in the table is found.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TStitkyDialog::Prepare(int itemCount)
{
    m_itemCount = itemCount;
    Rules::EditTexts texts = Texts();
    Rules::LoadStored(texts);
    // The loop starts at Missing, so any stored copies value is not used; copies always starts at
    // 1.
    for (int f = Rules::Missing; f < Rules::FieldCount; ++f)
        m_edits[f]->setText(platform::ToQ(texts[static_cast<size_t>(f)]));
    m_edits[Rules::Copies]->setText(QStringLiteral("1"));
    // Called explicitly because the item count changed, which no edit signal reports, and setText
    // emits nothing when the text is already the same.
    UpdateCounts();
    m_edits[Rules::Missing]->setFocus();
}

LabelDialogRules::EditTexts TStitkyDialog::Texts() const
{
    Rules::EditTexts texts;
    for (int f = 0; f < Rules::FieldCount; ++f)
        texts[static_cast<size_t>(f)] = platform::FromQ(m_edits[f]->text());
    return texts;
}

void TStitkyDialog::UpdateCounts()
{
    const Rules::EditTexts texts = Texts();
    // The counts are computed from the raw texts, so an edit that is empty or half typed still
    // gives the labels a text.
    const LabelCounts counts = LabelCounts::Compute(m_itemCount, texts[Rules::Copies], texts[Rules::Missing],
                                                    texts[Rules::Across], texts[Rules::Down]);
    m_stitkuLabel->setText(QString::fromStdString(counts.Labels));
    m_stranekLabel->setText(QString::fromStdString(counts.Pages));
}

void TStitkyDialog::StepCopies(int step)
{
    // A copies text that cannot be parsed counts as 0, so up gives 1; the floor at 0 keeps down
    // from 0 at 0.
    const int copies = ParseWholeNumber(Texts()[Rules::Copies]).value_or(0);
    m_edits[Rules::Copies]->setText(QString::number(std::max(0, copies + step)));
}

void TStitkyDialog::OKButtonClick()
{
    const Rules::Check check = Rules::Validate(Texts());
    // On failure the dialog stays open, shows the rules' message and puts the cursor in the bad
    // field.
    if (!check.Ok) {
        widgets::ShowWarning(this, windowTitle(), platform::ToQ(LoadLangString(check.MessageId)));
        m_edits[check.Bad]->setFocus();
        return;
    }
    // The validated sheet is kept for the caller before the dialog closes.
    m_sheet = check.Sheet;
    accept();
}

bool TStitkyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Typed characters other than digits and backspace are dropped; keys without a
        // character (arrows, Delete) and the dialog's own keys (Tab, Enter, Escape) pass.
        if (text.size() == 1 && text.at(0).unicode() >= 0x20 && !Rules::KeyAccepted(text.at(0).unicode()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
