#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// The print range of a report over closures: the selected closure or those of a period. It is
// made once and keeps its choice and times from one report to the next.
class TTiskUzaverkyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTiskUzaverkyDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // On the first use (neither radio checked) checks AktualRadio and sets both dates and times
    // to the selected closure's (days since 30.12.1899).
    void PresetOnFirstUse(double closureTime);
    bool PeriodChosen() const;
    double Start() const; // date and time of day, days since 30.12.1899
    double End() const;

    void DatumRadioClick();
    // With a period that ends before it starts: the warning, and the dialog stays open.
    void OKButtonClick();

    QLabel *Label1;
    QRadioButton *AktualRadio;
    QRadioButton *DatumRadio;
    QLabel *OdLabel;
    QLabel *DoLabel;
    QDateEdit *DatumOdEdit;
    QDateEdit *DatumDoEdit;
    QTimeEdit *CasOdEdit;
    QTimeEdit *CasDoEdit;
    QPushButton *OKButton;
    QPushButton *StornoButton;
};
