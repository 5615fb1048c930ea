#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

// Asks how the keyboard is printed: on which printer (Qt's printer set-up dialog behind
// TiskarnaButton; without any printer queue into a PDF file), and whether width and height keep
// their true size or grow or shrink by a number of millimetres. Owns the printer, so the choice
// stays for the next print. The caller gives it the keyboard's size, so that OK can refuse a
// reduction that would leave nothing to print.
class TTiskKlavesniceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TTiskKlavesniceDialog(QWidget *parent = nullptr);
    ~TTiskKlavesniceDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // The keyboard's width and height with margins, tenths of a millimetre.
    void SetKeyboardSize(int width, int height);
    // The chosen changes in tenths of a millimetre (negative for a reduction, 0 to keep).
    int GetSirka() const;
    int GetVyska() const;

    // The printer, made when first needed (the dialog shown, a print): making one loads the
    // system's print support, which a start that never prints need not pay.
    QPrinter &Printer() { return MadePrinter(); }
    bool PrinterMade() const { return m_printer != nullptr; }
    // True when the print goes into a PDF file (no printer queue, or chosen so).
    bool PrintsToPdf() const;
    // The text TiskarnaLabel shows for the printer.
    QString PrinterName() const;

    // The printer set-up dialog; true when the user confirmed it. Tests answer it.
    using PrinterSetup = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void SetPrinterSetup(PrinterSetup setup) { m_printerSetup = std::move(setup); }

    QLabel *Label1;
    QLabel *TiskarnaLabel;
    QPushButton *TiskarnaButton;
    QLabel *Label2;
    QComboBox *SirkaCombo;
    QLineEdit *SirkaEdit;
    QLabel *SirkaLabel;
    QLabel *Label4;
    QComboBox *VyskaCombo;
    QLineEdit *VyskaEdit;
    QLabel *VyskaLabel;
    QPushButton *OKButton;
    QPushButton *StornoButton;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void ComboClick();
    void TiskarnaButtonClick();
    void OKButtonClick();
    bool AskPdfFileName();
    QPrinter &MadePrinter() const;

    mutable std::unique_ptr<QPrinter> m_printer;
    PrinterSetup m_printerSetup;
    int m_width = 0;
    int m_height = 0;
};
