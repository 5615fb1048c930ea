#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>

class QTableWidget;
class TSoubory;

// The PLU picker of the card dialog: the codes and names of register file 3 in its order; OK
// hands back the code of the chosen row.
class TVyberPLUDialog : public QDialog {
    Q_OBJECT

public:
    explicit TVyberPLUDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Fills the grid from file 3 with the row of code selected (the last such row; row 1 when
    // none); false with message 921 when file 3 has no rows.
    bool Prepare(const TSoubory &set, const std::string &code);
    // Prepare, show modally; true with the chosen code on OK, else code unchanged.
    bool Execute(const TSoubory &set, std::string &code);
    // The code of the selected row (code page 1250).
    std::string SelectedCode() const;

    QTableWidget *PLUGrid;
};
