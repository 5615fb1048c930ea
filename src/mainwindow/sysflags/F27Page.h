#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"
#include "model/sysflags/MacroKeys.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The page of file 27 (F27Panel): four key sequences. F27Button1 .. F27Button4 start entering
// one; the keypad F27Klavesy then enters its codes until END (key F, or by itself after 15
// codes). The sequence being entered is drawn in the highlight colours.
class F27Page : public SysFlagPage {
    Q_OBJECT

public:
    explicit F27Page(SysFlagPageContext context, QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // ShowF27Page.
    void Fill() override;

    // F27Button1Click .. F27Button4Click by sequence (0 .. 3).
    void StartSequence(int index);
    // F27SetHexDigit for the keys 0 .. E, F27KlavesaFClick for F.
    void SetHexDigit(char code);
    // F27VychoziButtonClick: all four sequences cleared.
    void F27VychoziButtonClick();

    const MacroKeys::Entry &Entry() const { return m_entry; }

    std::array<QFrame *, 4> DataPanels{};
    std::array<QLabel *, 4> DataLabels{};
    std::array<QPushButton *, 4> Buttons{};
    QFrame *F27Klavesy = nullptr;
    // F27Klavesa0 .. F27Klavesa9, F27KlavesaA .. F27KlavesaF at index 0 .. 15.
    std::array<QPushButton *, 16> Keys{};

private:
    MacroKeys::Entry m_entry;
};
