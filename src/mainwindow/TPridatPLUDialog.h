#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// Entry of one PLU that goes to the register at once: fifteen fields whose labels the caller
// fills with the PLU table's column titles. Send closes the form with OK once a PLU number
// above 0 is filled in.
class TPridatPLUDialog : public QDialog {
    Q_OBJECT

public:
    explicit TPridatPLUDialog(QWidget *parent = nullptr);

    // Edit15 with exactly three decimals: "12" -> "12.000", "12.3456" -> "12.345".
    std::string PriceText() const;
    static std::string PriceText(const std::string &typed);
    void InitButtonClick();
    void OdeslatButtonClick();
    static const widgets::WindowTexts &LanguageTexts();

    std::array<QLabel *, 15> Labels{};  // Label1 .. Label15
    std::array<QLineEdit *, 15> Edits{}; // Edit1 .. Edit15
    QLabel *NadpisLabel;
    QPushButton *OdeslatButton;
    QPushButton *StornoButton;
    QPushButton *InitButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
