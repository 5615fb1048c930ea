/*
 * The stock card dialog: number, name, unit, price and, for each link, a PLU code with its
 * coefficient. NewCard and EditCard call PrepareNew or PrepareEdit, which store the file set in
 * Soubory and fill the fields, and then run the dialog. OKButtonClick gathers the texts into
 * CardValidator::Input, checks them against the set's existing cards and keeps the parsed number,
 * price and coefficients. Store then writes these into a card, together with the name, unit and
 * PLU texts. Enter moves through the fields in EnterOrder via eventFilter. Soubory also serves the
 * PLU name lookups and the PLU picker.
 */
#include "recordsforms/stock/TSklKartaDialog.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "records/stock/CardValidator.h"
#include "records/stock/StockBook.h"
#include "recordsforms/stock/DecimalEditFilter.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "recordsforms/stock/TVyberPLUDialog.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using platform::ToQ;

// Link numbers in names start at 1: Name("PLU", 0, "Edit") gives "PLU1Edit", which matches names
// such as PLU1Button in LanguageTexts.
QString Name(const char *stem, int link, const char *suffix)
{
    return QString::fromLatin1(stem) + QString::number(link + 1) + QString::fromLatin1(suffix);
}

QLabel *NamedLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *NamedEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A read-only edit takes the button colour as its background, so the fixed number of an existing
// card looks different from the editable fields.
void SetReadOnlyLook(QLineEdit *edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    edit->setPalette(palette);
}

} // namespace

// All link rows share one caption for their picker button and one for their coefficient label; the
// PLU row labels keep fixed texts.
const widgets::WindowTexts &TSklKartaDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        914,
        {{"Label1", 915},
         {"Label2", 916},
         {"Label3", 917},
         {"Label9", 951},
         {"GroupBox1", 918},
         {"PLU1Button", 919},
         {"PLU2Button", 919},
         {"PLU3Button", 919},
         {"PLU4Button", 919},
         {"PLU5Button", 919},
         {"Label14", 920},
         {"Label16", 920},
         {"Label18", 920},
         {"Label20", 920},
         {"Label22", 920},
         {"OKButton", 134},
         {"StornoButton", 135}},
        {},
        {{"Label4", "PLU 1:"}, {"Label5", "PLU 2:"}, {"Label6", "PLU 3:"}, {"Label7", "PLU 4:"}, {"Label8", "PLU 5:"}},
    };
    return texts;
}

TSklKartaDialog::TSklKartaDialog(QWidget *parent, TVyberPLUDialog *picker) : QDialog(parent), m_picker(picker)
{
    setObjectName(QStringLiteral("SklKartaDialog"));
    auto *column = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    CisloEdit = NamedEdit(this, QStringLiteral("CisloEdit"));
    NazevEdit = NamedEdit(this, QStringLiteral("NazevEdit"));
    MJEdit = NamedEdit(this, QStringLiteral("MJEdit"));
    CenaEdit = NamedEdit(this, QStringLiteral("CenaEdit"));
    CisloEdit->setFixedWidth(90);
    MJEdit->setFixedWidth(90);
    CenaEdit->setFixedWidth(90);
    top->addWidget(NamedLabel(this, QStringLiteral("Label1")), 0, 0);
    top->addWidget(CisloEdit, 0, 1, Qt::AlignLeft);
    top->addWidget(NamedLabel(this, QStringLiteral("Label2")), 1, 0);
    top->addWidget(NazevEdit, 1, 1);
    top->addWidget(NamedLabel(this, QStringLiteral("Label3")), 2, 0);
    top->addWidget(MJEdit, 2, 1, Qt::AlignLeft);
    top->addWidget(NamedLabel(this, QStringLiteral("Label9")), 3, 0);
    top->addWidget(CenaEdit, 3, 1, Qt::AlignLeft);
    top->setColumnStretch(1, 1);
    column->addLayout(top);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *links = new QGridLayout(group);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    // The coefficient labels are Label14, Label16 and so on, so each row gets the name that
    // LanguageTexts captions.
    const int coefLabels[TSkladKarta::LinkCount] = {14, 16, 18, 20, 22};
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        // Row i gets Label4 plus i, for example Label4 for the first link.
        links->addWidget(NamedLabel(group, QStringLiteral("Label%1").arg(4 + i)), i, 0);
        PLUEdit[i] = NamedEdit(group, Name("PLU", i, "Edit"));
        PLUEdit[i]->setMaxLength(13);
        PLUEdit[i]->setFont(courier);
        PLUEdit[i]->setFixedWidth(130);
        links->addWidget(PLUEdit[i], i, 1);
        PLUButton[i] = new QPushButton(group);
        PLUButton[i]->setObjectName(Name("PLU", i, "Button"));
        // None of the buttons is an auto-default button, so Enter in an edit is left to
        // eventFilter instead of pressing a button.
        PLUButton[i]->setAutoDefault(false);
        links->addWidget(PLUButton[i], i, 2);
        PLULabel[i] = NamedLabel(group, Name("PLU", i, "Label"));
        QFont bold = PLULabel[i]->font();
        bold.setBold(true);
        PLULabel[i]->setFont(bold);
        PLULabel[i]->setMinimumWidth(160);
        links->addWidget(PLULabel[i], i, 3);
        links->addWidget(NamedLabel(group, QStringLiteral("Label%1").arg(coefLabels[i])), i, 4);
        KoefEdit[i] = NamedEdit(group, Name("Koef", i, "Edit"));
        KoefEdit[i]->setFixedWidth(70);
        links->addWidget(KoefEdit[i], i, 5);
        MJLabel[i] = NamedLabel(group, Name("MJ", i, "Label"));
        // "?" shows until UnitChanged copies the unit in.
        MJLabel[i]->setText(QStringLiteral("?"));
        MJLabel[i]->setMinimumWidth(40);
        links->addWidget(MJLabel[i], i, 6);
    }
    links->setColumnStretch(3, 1);
    column->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAutoDefault(false);
    StornoButton = new QPushButton(this);
    StornoButton->setObjectName(QStringLiteral("StornoButton"));
    StornoButton->setAutoDefault(false);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The card number gets its own filter. A single decimal filter is shared by the price and
    // every coefficient edit.
    CisloEdit->installEventFilter(new DecimalEditFilter(this, false));
    auto *decimal = new DecimalEditFilter(this, true);
    CenaEdit->installEventFilter(decimal);
    for (QLineEdit *edit : KoefEdit)
        edit->installEventFilter(decimal);
    // The dialog watches only the widgets in EnterOrder, so eventFilter sees Enter from exactly
    // these.
    for (QWidget *widget : EnterOrder())
        widget->installEventFilter(this);

    connect(OKButton, &QPushButton::clicked, this, &TSklKartaDialog::OKButtonClick);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the unit is mirrored into the unit label of every link row.
    connect(MJEdit, &QLineEdit::textChanged, this, [this] { UnitChanged(); });
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        connect(PLUEdit[i], &QLineEdit::textChanged, this, [this, i] { PluChanged(i); });
        connect(PLUButton[i], &QPushButton::clicked, this, [this, i] { ChoosePlu(i); });
    }
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

// Built anew on each call: number, name, unit, price, then each link's PLU and coefficient in
// turn, and OK last.
std::vector<QWidget *> TSklKartaDialog::EnterOrder() const
{
    std::vector<QWidget *> order = {CisloEdit, NazevEdit, MJEdit, CenaEdit};
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        order.push_back(PLUEdit[i]);
        order.push_back(KoefEdit[i]);
    }
    order.push_back(OKButton);
    return order;
}

void TSklKartaDialog::ClearLinks()
{
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        PLUEdit[i]->clear();
        KoefEdit[i]->clear();
        PLULabel[i]->clear();
    }
}

// A new card starts with StockBook::NextCardNumber as an editable proposal. UnitChanged is called
// explicitly because clearing an already empty unit emits no textChanged, and the labels might
// still show an old unit.
void TSklKartaDialog::PrepareNew(TSoubory &set)
{
    Soubory = &set;
    CisloEdit->setText(QString::number(StockBook::NextCardNumber(set)));
    NazevEdit->clear();
    MJEdit->clear();
    UnitChanged();
    CenaEdit->clear();
    ClearLinks();
    SetReadOnlyLook(CisloEdit, false);
    CisloEdit->setFocus();
}

// The number is read-only here, which OKButtonClick takes to mean an existing card. PluChanged is
// called explicitly because setText with an unchanged code emits no signal, and the name must come
// from the new Soubory. The coefficient stays blank for a link without a PLU.
void TSklKartaDialog::PrepareEdit(TSoubory &set, const TSkladKarta &card)
{
    Soubory = &set;
    CisloEdit->setText(QString::number(card.Number));
    NazevEdit->setText(ToQ(card.Name));
    MJEdit->setText(ToQ(card.Unit));
    UnitChanged();
    CenaEdit->setText(ToQ(StockBook::MoneyText(card.Price)));
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        const TSkladKarta::Link &link = card.Links[static_cast<size_t>(i)];
        PLUEdit[i]->setText(ToQ(link.PLU));
        PluChanged(i);
        KoefEdit[i]->setText(link.PLU.empty() ? QString() : ToQ(StockBook::CoefficientText(link.Coef)));
    }
    SetReadOnlyLook(CisloEdit, true);
    NazevEdit->setFocus();
}

int TSklKartaDialog::NewCard(TSoubory &set)
{
    PrepareNew(set);
    return RunStockDialog(*this);
}

int TSklKartaDialog::EditCard(TSoubory &set, const TSkladKarta &card)
{
    PrepareEdit(set, card);
    return RunStockDialog(*this);
}

// Only the unit labels change; the unit text itself is read later by Store.
void TSklKartaDialog::UnitChanged()
{
    for (QLabel *label : MJLabel)
        label->setText(MJEdit->text());
}

void TSklKartaDialog::PluChanged(int link)
{
    // With no file set the name label is cleared.
    const std::string name = Soubory != nullptr ? Soubory->FindPLUName(platform::FromQ(PLUEdit[link]->text())) : std::string();
    PLULabel[link]->setText(ToQ(name));
}

// Does nothing without a picker or a file set. Setting the picked code triggers PluChanged through
// textChanged, so PLULabel holds the new name before it is copied. The name is filled only when it
// is still empty.
void TSklKartaDialog::ChoosePlu(int link)
{
    if (m_picker == nullptr || Soubory == nullptr)
        return;
    std::string code = platform::FromQ(PLUEdit[link]->text());
    if (!m_picker->Execute(*Soubory, code))
        return;
    PLUEdit[link]->setText(ToQ(code));
    if (NazevEdit->text().isEmpty())
        NazevEdit->setText(PLULabel[link]->text());
}

void TSklKartaDialog::OKButtonClick()
{
    CardValidator::Input input;
    // The read-only state set by PrepareNew or PrepareEdit decides whether the card is new.
    input.NewCard = !CisloEdit->isReadOnly();
    input.Number = platform::FromQ(CisloEdit->text());
    input.Name = platform::FromQ(NazevEdit->text());
    input.Unit = platform::FromQ(MJEdit->text());
    input.Price = platform::FromQ(CenaEdit->text());
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        input.Plu[static_cast<size_t>(i)] = platform::FromQ(PLUEdit[i]->text());
        input.Coef[static_cast<size_t>(i)] = platform::FromQ(KoefEdit[i]->text());
    }
    // With no file set, the number is checked against an empty card list.
    static const TSkladKartaList noCards;
    const CardValidator::Result r = CardValidator::Check(input, Soubory != nullptr ? Soubory->SkladKarty : noCards);
    // CardNumber is taken only for a new card. CardNumber and CardPrice are stored even when the
    // check refuses the input, but CardCoef only on acceptance.
    if (input.NewCard)
        CardNumber = r.Number;
    CardPrice = r.Price;
    if (!r.Accepted()) {
        std::string text = LoadLangString(r.MessageId);
        if (!r.Argument.empty())
            text = FillPlaceholders(text, {r.Argument});
        widgets::ShowWarning(this, windowTitle(), ToQ(text));
        // r.Field is the object name of the edit to blame; focus moves there when such a child
        // exists.
        if (auto *field = findChild<QLineEdit *>(QString::fromStdString(r.Field)))
            field->setFocus();
        return;
    }
    CardCoef = r.Coef;
    accept();
}

// Meant for after an accepted OK, because CardNumber, CardPrice and CardCoef come from that check.
// With withNumber false the card keeps its own number.
void TSklKartaDialog::Store(TSkladKarta &card, bool withNumber) const
{
    if (withNumber)
        card.Number = CardNumber;
    card.Name = platform::FromQ(NazevEdit->text());
    card.Unit = platform::FromQ(MJEdit->text());
    card.Price = CardPrice;
    for (int i = 0; i < TSkladKarta::LinkCount; ++i) {
        card.Links[static_cast<size_t>(i)].PLU = platform::FromQ(PLUEdit[i]->text());
        card.Links[static_cast<size_t>(i)].Coef = CardCoef[static_cast<size_t>(i)];
    }
}

// Enter on OKButton clicks it. Enter on any other watched widget moves focus to the next one in
// EnterOrder. Enter is consumed in both cases, so the dialog's own Enter handling never runs for
// these widgets.
bool TSklKartaDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == OKButton) {
                OKButton->click();
                return true;
            }
            const std::vector<QWidget *> order = EnterOrder();
            const auto at = std::find(order.begin(), order.end(), watched);
            if (at != order.end() && at + 1 != order.end())
                (*(at + 1))->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
