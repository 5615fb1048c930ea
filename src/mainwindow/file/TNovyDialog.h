#pragma once

#include "mainwindow/file/NovyChoice.h"
#include "widgets/LanguageRules.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;

// The model dialog of New, of a version-1 file and of the CLOVER import: two lists of register
// models (EPROM and FLASH) of which exactly one item is selected, the fiscal choice and the
// (hidden) code page of the file.
class TNovyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TNovyDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    // The model lists (cleared and refilled, the selection kept), the fiscal choice of the
    // languages that have it, and the bottom panel right below it.
    void ApplyLanguageRules(const widgets::LanguageRuleSet &rules);

    // Fills the controls from the choice (LoadLastChoice) and reads them back (SaveChoice).
    void SetSelection(const NovyChoice::Selection &selection);
    NovyChoice::Selection Selection() const;
    std::string SelectedModelName() const { return NovyChoice::SelectedModelName(Selection()); }
    // Fixed: code page and fiscal choice at 0 and disabled.
    void SetChoicesFixed(bool fixed);

    QListWidget *PoklListViewEprom() const { return m_eprom; }
    QListWidget *PoklListViewFlash() const { return m_flash; }
    QButtonGroup *FiskalRadioGroup() const { return m_fiskal; }

    void OKButtonClick();

private:
    void SelectItem(NovyChoice::Family family);
    void FillModelLists();

    QListWidget *m_eprom = nullptr;
    QListWidget *m_flash = nullptr;
    QGroupBox *m_fiskalBox = nullptr;
    QGroupBox *m_kodBox = nullptr;
    QWidget *m_bottomPanel = nullptr;
    QButtonGroup *m_fiskal = nullptr;
    QButtonGroup *m_kod = nullptr;
    NovyChoice::Family m_rada = NovyChoice::Family::Eprom;
};
