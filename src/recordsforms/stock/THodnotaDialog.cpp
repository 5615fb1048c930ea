/*
 * A small frameless box that sets, adds to or subtracts from one stock quantity. Each Execute
 * variant calls Prepare, stores Old, runs the box through RunStockDialog and maps the modal result
 * through Result, which combines sign, old value and Value with StockBook::Enter. OKButtonClick is
 * the only place that stores Value and accepts. It checks the typed number and, for "+" and "-",
 * the sum or difference against the range of a card before closing. Sign and Old are the state
 * that Prepare and Execute leave for OKButtonClick.
 */
#include "recordsforms/stock/THodnotaDialog.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "records/stock/DecimalKeyFilter.h"
#include "records/stock/StockBook.h"
#include "recordsforms/stock/DecimalEditFilter.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "widgets/MessageBox.h"
#include "widgets/StandardIcon.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <cstdint>
#include <limits>

// AkceLabel gets a fixed "=" until Prepare replaces it with the sign; the other entries take their
// captions from the language strings by id.
const widgets::WindowTexts &THodnotaDialog::LanguageTexts()
{
    // The two icon buttons go by the captions of OK and Storno.
    static const widgets::WindowTexts texts{.fixed = {{"AkceLabel", "="}},
                                            .names = {{"SpeedButton1", 134}, {"StornoButton", 135}}};
    return texts;
}

// Frameless and fixed at 152 by 24 pixels, so the box fits over a grid cell where the caller
// places it.
THodnotaDialog::THodnotaDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HodnotaDialog"));
    setFixedSize(152, 24);
    auto *shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(0, 0, 152, 24);
    auto *row = new QHBoxLayout(shape);
    row->setContentsMargins(3, 1, 1, 1);
    row->setSpacing(2);
    AkceLabel = new QLabel(shape);
    AkceLabel->setObjectName(QStringLiteral("AkceLabel"));
    QFont bold = AkceLabel->font();
    bold.setBold(true);
    AkceLabel->setFont(bold);
    AkceLabel->setFixedWidth(12);
    CisloEdit = new QLineEdit(shape);
    CisloEdit->setObjectName(QStringLiteral("CisloEdit"));
    CisloEdit->setFrame(false);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    CisloEdit->setFont(courier);
    // Key filtering for the number is left to DecimalEditFilter.
    CisloEdit->installEventFilter(new DecimalEditFilter(this, true));
    SpeedButton1 = new QToolButton(shape);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(widgets::StandardIcon(*this, QStyle::SP_DialogApplyButton));
    SpeedButton1->setFixedSize(20, 20);
    StornoButton = new QToolButton(shape);
    StornoButton->setObjectName(QStringLiteral("StornoButton"));
    StornoButton->setAutoRaise(true);
    StornoButton->setIcon(widgets::StandardIcon(*this, QStyle::SP_DialogCancelButton));
    StornoButton->setFixedSize(20, 20);
    row->addWidget(AkceLabel);
    row->addWidget(CisloEdit, 1);
    row->addWidget(SpeedButton1);
    row->addWidget(StornoButton);
    // Enter and Escape; outside the visible area, so Tab does not stop on them either.
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // At x 200 and 220 both buttons lie beyond the fixed 152-pixel width, yet OKButton still acts
    // as the default button for Enter.
    OKButton->setGeometry(200, 0, 10, 10);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(220, 0, 10, 10);
    for (QPushButton *hidden : {OKButton, Button2})
        hidden->setFocusPolicy(Qt::NoFocus);
    // The visible tick and cross buttons share their slots with the hidden Enter and Escape
    // buttons.
    connect(OKButton, &QPushButton::clicked, this, &THodnotaDialog::OKButtonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &THodnotaDialog::OKButtonClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(StornoButton, &QToolButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

// Only "=" opened by a digit seeds the edit. Typing "5" on a cell opens the box with "5" and the
// cursor after it, so the next digit appends. For "+", "-" or any other character the edit starts
// empty.
void THodnotaDialog::Prepare(char sign, QChar first)
{
    Sign = sign;
    AkceLabel->setText(QString(QLatin1Char(sign)));
    if (sign == '=' && first.isDigit()) {
        CisloEdit->setText(QString(first));
        CisloEdit->deselect();
        CisloEdit->setCursorPosition(1);
    } else {
        CisloEdit->clear();
    }
    CisloEdit->setFocus();
}

// Rejection, including Escape, returns old unchanged; only Accepted applies StockBook::Enter.
StockQuantity THodnotaDialog::Result(StockQuantity old, int modalResult) const
{
    if (modalResult != QDialog::Accepted)
        return old;
    return StockBook::Enter(Sign, old, Value);
}

StockQuantity THodnotaDialog::Execute(char sign, QChar first, StockQuantity old)
{
    Prepare(sign, first);
    // Old is set before the box runs because OKButtonClick checks "+" and "-" against it.
    Old = old;
    return Result(old, RunStockDialog(*this));
}

StockQuantity THodnotaDialog::ExecuteSet(QChar first, StockQuantity old)
{
    return Execute('=', first, old);
}

StockQuantity THodnotaDialog::ExecuteAdd(StockQuantity old)
{
    return Execute('+', QChar(), old);
}

StockQuantity THodnotaDialog::ExecuteSubtract(StockQuantity old)
{
    return Execute('-', QChar(), old);
}

// On any refusal the box stays open and Value keeps its previous content.
void THodnotaDialog::OKButtonClick()
{
    const std::string text = CisloEdit->text().toStdString();
    const std::optional<StockQuantity> value = DecimalKeyFilter::ParseQuantity(text);
    // A number the card cannot hold, typed or as the sum, is said so; the value stays.
    const auto tooLarge = [this] {
        // The message shows the smallest and the largest quantity a card holds, taken from the
        // 64-bit range of thousandths.
        constexpr auto limits = std::numeric_limits<std::int64_t>();
        widgets::ShowWarning(this, QGuiApplication::applicationDisplayName(),
                             platform::ToQ(FillPlaceholders(LoadLangString(TooLargeMessageId),
                                                  {StockBook::QuantityText(StockQuantity::FromThousandths(limits.min())),
                                                   StockBook::QuantityText(StockQuantity::FromThousandths(limits.max()))})));
        CisloEdit->setFocus();
    };
    // Text that Parse accepts but ParseRounded rejects counts as out of range and gets the
    // message. Every other failure, such as empty text, only beeps and is counted in Beeps.
    if (!value) {
        if (DecimalKeyFilter::Parse(text) && !DecimalKeyFilter::ParseRounded(text))
            return tooLarge();
        ++Beeps;
        QApplication::beep();
        return;
    }
    // The sum or difference is formed in the wide type, where it cannot overflow, and FromWide
    // rejects it when it does not fit a card. For example, Old at the largest value plus 0.001 is
    // refused.
    if (Sign != '=' && !StockQuantity::FromWide(Sign == '+' ? Old.ToWide() + value->ToWide()
                                                            : Old.ToWide() - value->ToWide()))
        return tooLarge();
    Value = *value;
    accept();
}
