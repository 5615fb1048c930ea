#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Asks how the PLU file goes to the register: overwrite its PLU list (sales and sold quantities
// are cleared with it) or update it (new PLU are added, existing ones changed). OK stays
// disabled until a choice is marked.
class TOdeslPLUDialog : public QDialog {
    Q_OBJECT

public:
    explicit TOdeslPLUDialog(QWidget *parent = nullptr);

    // The state the send commands open the form in: nothing marked, OK disabled, the
    // all-PLU update hidden.
    void PrepareForSend();
    // Update mode chosen (AktualRadio or AktualVseRadio); false for overwrite.
    bool UpdateMode() const;
    static const widgets::WindowTexts &LanguageTexts();

    QLabel *Label1;
    QRadioButton *PrepsatRadio;
    QLabel *Label4;
    QRadioButton *AktualRadio;
    QLabel *Label5;
    QRadioButton *AktualVseRadio;
    QLabel *AktualVseLabel;
    QPushButton *OKButton;
    QPushButton *StornoButton;

private:
    void RadioClick();
};
