#pragma once

#include "mainwindow/sysflags/SysFlagPage.h"

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

// The pages of the option-switch files 13 (16 lists, F13Panel), 18 (2 lists and the two SLIP
// line combos, F18Panel) and 19 (3 lists, F19Panel): one list of check boxes per record, each
// switch a check box; ticking one writes the record's digits at once. The raw digits of the
// records show in F13Grid / F18Grid / F19Grid when the "Registry" option is on.
class SwitchListPage : public SysFlagPage {
    Q_OBJECT

public:
    // fileNumber 13, 18 or 19.
    SwitchListPage(int fileNumber, SysFlagPageContext context, QWidget *parent = nullptr);

    // The binding table of the page of file 13, 18 or 19 (each page's LanguageTexts).
    static const widgets::WindowTexts &TextsOf(int fileNumber);
    void ApplyTexts();

    // ShowF13Page, ShowF18Page, ShowF19Page.
    void Fill() override;
    // List labels from the file's name; the file-18 combo labels and their placement.
    void ApplyDescriptions(const TSoubory &set) override;
    // ShowF13Grid, ShowF18Grid, ShowF19Grid.
    void ShowGrid();

    // F131ListViewClick, F18ListViewClick, F19ListViewClick: the ticks written into the file.
    void ListViewClick();
    // F181ComboClick, F182ComboClick (which 1 or 2): the item as digit 1 or 2 of record 3.
    void F18ComboClick(int which);

    std::vector<QListWidget *> ListViews;
    std::vector<QLabel *> ListLabels; // F1n1Label ..; file 18 has a third for the combos
    QTableWidget *Grid = nullptr;
    // File 18 only.
    QComboBox *F181Combo = nullptr;
    QComboBox *F182Combo = nullptr;
    QLabel *F184Label = nullptr;
    QLabel *F185Label = nullptr;
    QLabel *F184650Label = nullptr;

private:
    void LayOut(int listWidth);
    // Names of the lists and combos for assistive technology: their labels, else by number.
    void NameControls();
    void CopyChecksToSwitches();
    QWidget *m_sheet = nullptr;
};

// The three pages by their files, each with its own binding table.
class F13Page : public SwitchListPage {
    Q_OBJECT

public:
    explicit F13Page(SysFlagPageContext context, QWidget *parent = nullptr) : SwitchListPage(13, std::move(context), parent) {}
    static const widgets::WindowTexts &LanguageTexts() { return TextsOf(13); }
};

class F18Page : public SwitchListPage {
    Q_OBJECT

public:
    explicit F18Page(SysFlagPageContext context, QWidget *parent = nullptr) : SwitchListPage(18, std::move(context), parent) {}
    static const widgets::WindowTexts &LanguageTexts() { return TextsOf(18); }
};

class F19Page : public SwitchListPage {
    Q_OBJECT

public:
    explicit F19Page(SysFlagPageContext context, QWidget *parent = nullptr) : SwitchListPage(19, std::move(context), parent) {}
    static const widgets::WindowTexts &LanguageTexts() { return TextsOf(19); }
};
