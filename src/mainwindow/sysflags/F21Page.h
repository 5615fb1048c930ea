#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The page of file 21 (F21Panel): address, subnet mask, gateway and port of the register's
// network interface chosen in F21RadekCombo, one record per interface. Each edit writes its
// columns at once; a wrong value empties them and shows why beside the edit.
class F21Page : public SysFlagPage {
    Q_OBJECT

public:
    explicit F21Page(SysFlagPageContext context, QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // ShowF21Page (also F21RadekComboClick).
    void Fill() override;
    // The interface list.
    void ApplyDescriptions(const TSoubory &set) override;

    // F211EditChange .. F213EditChange by number (1 .. 3), F214EditChange (4).
    void EditChange(int edit);

    QComboBox *F21RadekCombo = nullptr;
    QGroupBox *F21Group = nullptr;
    QLabel *F21WarnLabel = nullptr;
    QToolButton *F21InitButton = nullptr;
    // F211 .. F214 at index 0 .. 3: edits, their labels and their error labels (F21nChyba).
    std::array<QLineEdit *, 4> Edits{};
    std::array<QLabel *, 4> Labels{};
    std::array<QLabel *, 4> Errors{};

private:
    // The chosen interface's record, from 1 (no choice is the first).
    int Record() const;
};
