#pragma once

// moc cannot read the standard <compare> that the quantity type needs.
#ifndef Q_MOC_RUN
#include "model/files/StockQuantity.h"
#endif
#include "widgets/WindowTexts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The small value box of the stock list, placed by the caller at the cell: one number to set
// ("="), add ("+") or subtract ("-"). Enter takes the number (an empty or wrong one only beeps;
// one beyond what a card stores, or a sum or difference beyond it, is refused with a message
// and the box stays open), Escape cancels and keeps the old value.
class THodnotaDialog : public QDialog {
    Q_OBJECT

public:
    explicit THodnotaDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Prepare the box for a sign; first is the typed character that opened it (a digit is put
    // into the edit).
    void Prepare(char sign, QChar first = QChar());
    // The new value after the box: old when it was not closed with OK.
    StockQuantity Result(StockQuantity old, int modalResult) const;

    StockQuantity ExecuteSet(QChar first, StockQuantity old);
    StockQuantity ExecuteAdd(StockQuantity old);
    StockQuantity ExecuteSubtract(StockQuantity old);

    // The number accepted by OK, at most three decimals ("," or ".").
    StockQuantity Value;
    char Sign = '=';
    // The value the box changes ("+" and "-" are checked against it); Execute sets it.
    StockQuantity Old;
    // The message id of a value beyond what a card stores (smallest and largest value).
    static constexpr int TooLargeMessageId = 1995;
    // Counted beeps (an empty or wrong number on Enter); tests read it.
    int Beeps = 0;

    QLabel *AkceLabel;
    QLineEdit *CisloEdit;
    QToolButton *SpeedButton1;
    QToolButton *StornoButton;
    QPushButton *OKButton;
    QPushButton *Button2;

    void OKButtonClick();

private:
    StockQuantity Execute(char sign, QChar first, StockQuantity old);
};
