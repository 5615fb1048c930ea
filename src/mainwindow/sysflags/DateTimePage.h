#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"

#include <array>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QTimeEdit;

// The page of file 14 (F14Panel): the register's date (record 1) and time (record 2) in two
// pickers, and the seven dealer options of record 3 in combos. Every change writes its digits
// at once. F14AktCasButton (current date and time) is enabled by the window that binds it.
class DateTimePage : public SysFlagPage {
    Q_OBJECT

public:
    // Language bases whose table hides F147Label and F147Combo (Slovak).
    static bool F147Shown(int languageBase);

    explicit DateTimePage(SysFlagPageContext context, QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();
    // Hides the F147 field where the language has no such option.
    void ApplyLanguageRules(int languageBase);

    // ShowDateTimePage.
    void Fill() override;
    // Labels and items of the seven combos from the file-14 option list.
    void ApplyDescriptions(const TSoubory &set) override;

    void DatumPickerChange();
    void CasPickerChange();
    // F141ComboClick .. F147ComboClick by number (141 .. 147); 143 and 144 are one handler.
    void DealerComboClick(int combo);

    QLabel *DatumLabel = nullptr;
    QLabel *CasLabel = nullptr;
    QDateEdit *DatumPicker = nullptr;
    QTimeEdit *CasPicker = nullptr;
    QLabel *F14WarnLabel = nullptr;
    QToolButton *F14AktCasButton = nullptr;
    // Hidden once the descriptions are applied, with F14Bevel and the defaults and CSV buttons.
    QFrame *F14DealerPanel = nullptr;
    // F141Combo .. F147Combo and their labels at index 0 .. 6.
    std::array<QComboBox *, 7> Combos{};
    std::array<QLabel *, 7> Labels{};
    QComboBox *Combo(int number) const { return Combos.at(static_cast<size_t>(number - 141)); }

private:
    // Names of the option combos for assistive technology: their labels, else by number.
    void NameCombos();
    // Tells the user to read the file first (too few records); writes nothing.
    void WarnTooFewRecords();
    bool m_f147Shown = true;
};
