#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
struct WindowTexts;
}

// Asks for one new health insurer: its code and name. OK closes only with a code other than 0
// and a name; the accepted code stays in Code.
class TPojistovnaDialog : public QDialog {
    Q_OBJECT

public:
    explicit TPojistovnaDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();

    // Empties the fields and shows the dialog modally; true for OK.
    bool Ask();
    void OKButtonClick();

    int Code = 0;
    std::string Name() const; // code page 1250

    QLabel *KodLabel;
    QLineEdit *KodEdit;
    QLabel *NazevLabel;
    QLineEdit *NazevEdit;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;
};
