#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;

namespace widgets {
struct WindowTexts;
}

// Asks for the period whose receipt files are to be deleted, with a warning to delete only
// what is backed up. It only shows and hands back: the dates come from the caller.
class TVymazLekarDialog : public QDialog {
    Q_OBJECT

public:
    explicit TVymazLekarDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();

    // Shows the dialog modally with from and to; true for "Vymazání", the dates then chosen.
    bool Ask(QDate &from, QDate &to);

    QLabel *Label1;
    QLabel *DatumOdLabel;
    QDateEdit *DatumOd;
    QLabel *DatumDoLabel;
    QDateEdit *DatumDo;
    QLabel *WarningLabel;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;
};
