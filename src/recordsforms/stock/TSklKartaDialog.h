#pragma once

// moc cannot read the standard <compare> that the quantity type needs.
#ifndef Q_MOC_RUN
#include "model/files/TSkladKarta.h"
#endif
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSoubory;
class TVyberPLUDialog;

// The card dialog: defines a new stock card or changes one, with its five PLU links. It works
// on the file set it was prepared with (not owned) until the caller has read the result; OK
// checks the edits (CardValidator) and keeps number, price and coefficients in its fields,
// the texts stay in the edits.
class TSklKartaDialog : public QDialog {
    Q_OBJECT

public:
    // picker: the PLU picker the link buttons open (not owned).
    explicit TSklKartaDialog(QWidget *parent = nullptr, TVyberPLUDialog *picker = nullptr);
    static const widgets::WindowTexts &LanguageTexts();
    void SetPicker(TVyberPLUDialog *picker) { m_picker = picker; }

    void PrepareNew(TSoubory &set);
    void PrepareEdit(TSoubory &set, const TSkladKarta &card);
    // Prepare and show modally; the modal result.
    int NewCard(TSoubory &set);
    int EditCard(TSoubory &set, const TSkladKarta &card);

    // The values OK accepted, put into card: name, unit, price, codes and coefficients; the
    // number only when withNumber.
    void Store(TSkladKarta &card, bool withNumber) const;

    void OKButtonClick();
    // The link button: the picker with the link's code (link from 0).
    void ChoosePlu(int link);

    TSoubory *Soubory = nullptr;
    int CardNumber = 0;
    StockQuantity CardPrice;
    std::array<StockQuantity, TSkladKarta::LinkCount> CardCoef{};

    QLineEdit *CisloEdit;
    QLineEdit *NazevEdit;
    QLineEdit *MJEdit;
    QLineEdit *CenaEdit;
    std::array<QLineEdit *, TSkladKarta::LinkCount> PLUEdit{};
    std::array<QPushButton *, TSkladKarta::LinkCount> PLUButton{};
    std::array<QLabel *, TSkladKarta::LinkCount> PLULabel{};
    std::array<QLineEdit *, TSkladKarta::LinkCount> KoefEdit{};
    std::array<QLabel *, TSkladKarta::LinkCount> MJLabel{};
    QPushButton *OKButton;
    QPushButton *StornoButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ClearLinks();
    void UnitChanged();
    void PluChanged(int link);
    // The edits in the order Enter walks them, OKButton last.
    std::vector<QWidget *> EnterOrder() const;

    TVyberPLUDialog *m_picker;
};
