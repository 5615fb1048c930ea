#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

class QGroupBox;
class QRadioButton;

// The options of the sales load: add to or replace the sales column (no default: the user
// must choose), and the daily or the periodic report.
class TProdejSkladDialog : public QDialog {
    Q_OBJECT

public:
    explicit TProdejSkladDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Neither add nor replace chosen; the daily report when periodic is false.
    void Prepare(bool periodic);
    void OKButtonClick();

    QGroupBox *ZpusobGroup;
    QRadioButton *PricistRadio;
    QRadioButton *NahraditRadio;
    QGroupBox *ZpravaGroup;
    QRadioButton *DenniRadio;
    QRadioButton *PeriodickaRadio;
};
