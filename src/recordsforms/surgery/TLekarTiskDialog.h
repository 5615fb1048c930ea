#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace widgets {
struct WindowTexts;
}

// What the insurer overview is asked for: the days, the insurer (0 all) and the print size.
struct LekarTiskChoice {
    QDate From;
    QDate To;
    int Insurer = 0;
    int Size = 0; // 0 small, 1 middle, 2 large
};

// Asks for the period, the insurer and the size of the insurer overview. It only shows and
// hands back: the insurer items and the defaults come from the caller.
class TLekarTiskDialog : public QDialog {
    Q_OBJECT

public:
    explicit TLekarTiskDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();

    // Fills the insurer box (text in code page 1250, code) with the first item chosen, the
    // dates and the size (an index out of range chooses 0).
    void Fill(const std::vector<std::pair<std::string, int>> &insurers, const LekarTiskChoice &defaults);
    LekarTiskChoice Choice() const;
    // Shows the dialog modally; true for Tisk.
    bool Ask();

    QLabel *PojistovnyLabel;
    QComboBox *PojistovnyCombo;
    QLabel *DatumOdLabel;
    QDateEdit *DatumOd;
    QLabel *DatumDoLabel;
    QDateEdit *DatumDo;
    QLabel *PismoLabel;
    QComboBox *PismoCombo;
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;
};
