#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;

// The page of file 23 (F23Panel): one record per serial port of the register. F23ComCombo
// chooses the port; F232Combo is the peripheral on it (two digits), F233Combo .. F236Combo the
// line settings (one digit each). A record shorter than six characters shows F23WarnLabel.
class PortsPage : public SysFlagPage {
    Q_OBJECT

public:
    explicit PortsPage(SysFlagPageContext context, QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // ShowF23Page: the settings of the port chosen in F23ComCombo.
    void Fill() override;
    // Port names, labels and items from the file-23 option list and the model's port names.
    void ApplyDescriptions(const TSoubory &set) override;

    void F23ComComboClick() { Fill(); }
    // F231Combo holds no setting of the record: its choice changes nothing.
    void F231ComboClick() {}
    // F232ComboClick .. F236ComboClick by number (232 .. 236).
    void PortComboClick(int combo);

    QComboBox *F23ComCombo = nullptr;
    QComboBox *F231Combo = nullptr;
    QGroupBox *F23Group = nullptr;
    QLabel *F23WarnLabel = nullptr;
    // F232Combo .. F236Combo and their labels at index 0 .. 4.
    std::array<QComboBox *, 5> Combos{};
    std::array<QLabel *, 5> Labels{};
    QComboBox *Combo(int number) const { return Combos.at(static_cast<size_t>(number - 232)); }

private:
    // Names of the port setting combos for assistive technology: their labels, else by number.
    void NameCombos();
    // The chosen port's record, from 1 (no choice is the first port).
    int PortRecord() const;
};
