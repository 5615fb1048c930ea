#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The small value box of the stock list, placed by the caller at the cell: one number to set
// ("="), add ("+") or subtract ("-"). Enter takes the number (an empty or wrong one only beeps),
// Escape cancels and keeps the old value.
class THodnotaDialog : public QDialog {
    Q_OBJECT

public:
    explicit THodnotaDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Prepare the box for a sign; first is the typed character that opened it (a digit is put
    // into the edit).
    void Prepare(char sign, QChar first = QChar());
    // The new value after the box: old when it was not closed with OK.
    double Result(double old, int modalResult) const;

    double ExecuteSet(QChar first, double old);
    double ExecuteAdd(double old);
    double ExecuteSubtract(double old);

    double Value = 0;
    char Sign = '=';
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
    double Execute(char sign, QChar first, double old);
};
