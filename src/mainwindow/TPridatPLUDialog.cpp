/*
 * Builds a dialog for adding one PLU: a heading, fifteen labelled line edits in a grid, and Init,
 * send and Storno buttons. An event filter lets only ASCII digits into every edit except the
 * second and the fifteenth. The fifteenth edit also accepts minus and dot, and turns a typed comma
 * into a dot. InitButtonClick fills the fields with zeros. The send button accepts only when the
 * first field holds a positive integer, and PriceText turns the fifteenth field into text with
 * exactly three decimals.
 */
#include "mainwindow/TPridatPLUDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace {

// Longest text of Edit1 .. Edit15; 0 = no limit (the price).
constexpr int kMaxLength[15] = {14, 18, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0};

// Looks up a language string by its id and converts it to a QString.
QString Lang(int id) { return platform::ToQ(LoadLangString(id)); }

} // namespace

TPridatPLUDialog::TPridatPLUDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PridatPLUDialog"));
    auto *layout = new QVBoxLayout(this);
    NadpisLabel = new QLabel(this);
    NadpisLabel->setObjectName(QStringLiteral("NadpisLabel"));
    NadpisLabel->setWordWrap(true);
    layout->addWidget(NadpisLabel);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 15; ++i) {
        Labels[i] = new QLabel(this);
        Labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Edits[i] = new QLineEdit(this);
        Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // An entry of 0 leaves the edit at Qt's default maximum length.
        if (kMaxLength[i] > 0)
            Edits[i]->setMaxLength(kMaxLength[i]);
        // Edit2 (index 1) gets no filter, so any character can be typed into it. InitButtonClick
        // clears it instead of writing a zero.
        if (i != 1)
            Edits[i]->installEventFilter(this);
        grid->addWidget(Labels[i], i, 0);
        grid->addWidget(Edits[i], i, 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    InitButton = new QPushButton(this);
    InitButton->setObjectName(QStringLiteral("InitButton"));
    OdeslatButton = new QPushButton(this);
    OdeslatButton->setObjectName(QStringLiteral("OdeslatButton"));
    OdeslatButton->setDefault(true);
    StornoButton = new QPushButton(this);
    StornoButton->setObjectName(QStringLiteral("StornoButton"));
    buttons->addWidget(InitButton);
    buttons->addStretch();
    buttons->addWidget(OdeslatButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);
    connect(InitButton, &QPushButton::clicked, this, [this] { InitButtonClick(); });
    connect(OdeslatButton, &QPushButton::clicked, this, [this] { OdeslatButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TPridatPLUDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 47,
        .controls = {{"NadpisLabel", 407}, {"InitButton", 408}, {"OdeslatButton", 409}, {"StornoButton", 135}},
        // The labels show the captions of the set's PLU columns, which a new dialog does not know
        // yet; the fields go by the captions those columns carry.
        // ui: 1402-1416
        .names = {{"Edit1", 1402},
                  {"Edit2", 1403},
                  {"Edit3", 1404},
                  {"Edit4", 1405},
                  {"Edit5", 1406},
                  {"Edit6", 1407},
                  {"Edit7", 1408},
                  {"Edit8", 1409},
                  {"Edit9", 1410},
                  {"Edit10", 1411},
                  {"Edit11", 1412},
                  {"Edit12", 1413},
                  {"Edit13", 1414},
                  {"Edit14", 1415},
                  {"Edit15", 1416}},
    };
    return texts;
}

// Returning true swallows the key press. Returning false lets the edit handle it.
bool TPridatPLUDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Editing and moving keys carry no text and pass; typed characters are filtered.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
        return false;
    const QChar c = text.at(0);
    if (watched == Edits[14]) {
        // The comma is swallowed and a dot is inserted at the cursor in its place, so typing 12,5
        // gives 12.5.
        if (c == QLatin1Char(',')) {
            Edits[14]->insert(QStringLiteral("."));
            return true;
        }
        // Digits, minus and dot pass. Any other printable character is swallowed.
        return !(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'));
    }
    // Only ASCII 0 to 9 pass. Digits from other scripts, which QChar::isDigit would accept, are
    // refused here.
    return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

void TPridatPLUDialog::InitButtonClick()
{
    Edits[0]->setText(QStringLiteral("0"));
    Edits[1]->clear();
    for (int i = 2; i < 14; ++i)
        Edits[i]->setText(QStringLiteral("0"));
    Edits[14]->setText(QStringLiteral("0.000"));
}

void TPridatPLUDialog::OdeslatButtonClick()
{
    bool ok = false;
    // toLongLong fails on empty text. Text such as 0 or -5 parses but fails the > 0 test. In every
    // failing case the warning is shown and the focus returns to Edit1 without closing the dialog.
    const qint64 number = Edits[0]->text().toLongLong(&ok);
    if (ok && number > 0) {
        accept();
        return;
    }
    widgets::MessageRequest request;
    request.icon = QMessageBox::Warning;
    request.title = windowTitle();
    request.text = Lang(410);
    widgets::ShowMessage(this, request);
    Edits[0]->setFocus();
}

std::string TPridatPLUDialog::PriceText() const { return PriceText(platform::FromQ(Edits[14]->text())); }

// Without a dot, .000 is appended: 12 becomes 12.000 and empty text becomes .000. With a dot,
// zeros pad the text to three decimals and anything after the third is cut without rounding. For
// example, 12.5 becomes 12.500 and 1.23456 becomes 1.234.
std::string TPridatPLUDialog::PriceText(const std::string &typed)
{
    const size_t dot = typed.find('.');
    if (dot == std::string::npos)
        return typed + ".000";
    std::string text = typed;
    while (text.size() - dot - 1 < 3)
        text += '0';
    return text.substr(0, dot + 4);
}
