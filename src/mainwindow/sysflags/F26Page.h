#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"

class QComboBox;
class QListWidget;
class QPushButton;

// The page of file 26 (F26Panel): the 56 report rights of the clerk chosen in F26Combo as
// ticks, stored as 14 hexadecimal digits in the clerk's record. A tick writes the mask at once,
// first adding all-off records up to the clerk's.
class F26Page : public SysFlagPage {
    Q_OBJECT

public:
    explicit F26Page(SysFlagPageContext context, QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // ShowF26Page (also F26ComboClick).
    void Fill() override;
    // One switch per text of the set's 7 x 8 text grid.
    void ApplyDescriptions(const TSoubory &set) override;

    void F26ListViewClick();
    void F26VseButtonClick() { WriteAll('F'); }
    void F26NicButtonClick() { WriteAll('0'); }

    QComboBox *F26Combo = nullptr;
    QListWidget *F26ListView = nullptr;
    QPushButton *F26VseButton = nullptr;
    QPushButton *F26NicButton = nullptr;

private:
    int Record() const { return std::max(0, F26ComboIndex()) + 1; }
    int F26ComboIndex() const;
    void WriteAll(char digit);
};
