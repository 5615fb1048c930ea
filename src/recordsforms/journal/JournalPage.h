#pragma once

#include <QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TSoubory;

namespace widgets {
struct WindowTexts;
}

// The journal page of the main window (register file 87): read the journal and save it, read
// it and offer to clear it, store it enciphered, open a journal file. The page only shows and
// forwards; what it needs of the program comes through Hooks.
class JournalPage : public QFrame {
    Q_OBJECT

public:
    struct Hooks {
        std::function<const TSoubory *()> OpenSet;      // the open data set; may give null
        std::function<bool()> ResetRight;               // the user holds right 6
        std::function<int()> Language;                  // the language base
        std::function<void(bool clearing)> ReadJournal; // Zurnal1ButtonClick with the button's Tag
        std::function<bool()> SifraStored;              // "ZurnalSifra" as the window keeps it
        std::function<void(bool checked)> SifraChanged; // the enciphered choice changed
        std::function<int()> TiskPismoStored;           // "ZurnalTiskPismo" at start
    };

    explicit JournalPage(QWidget *parent, Hooks hooks = {});
    // Takes the hooks, the stored print size, and fills the page.
    void SetHooks(Hooks hooks);

    static const widgets::WindowTexts &LanguageTexts();
    // Texts of the language, captions of the set, what is shown and enabled; run when the page
    // is shown and when the language changes.
    void Fill();
    // The enciphered choice counts only while it is shown.
    bool SifraChecked() const;
    // The journal-open command; until one is given Zurnal4Button stays disabled.
    void SetOpenCommand(std::function<void()> command);
    // The journal print, called with the button's Tag (1 whole, 2 receipt copies) and the
    // print-size item; until one is given the print buttons stay disabled.
    void SetPrintCommand(std::function<void(int tag, int sizeItem)> command);

    QPushButton *Zurnal1Button;
    QPushButton *Zurnal2Button;
    QCheckBox *ZurnalSifraCheck;
    QLabel *ZurnalSifraLabel;
    QPushButton *Zurnal3Button;
    QPushButton *Zurnal6Button;
    QLabel *ZurnalTiskLabel;
    QComboBox *ZurnalTiskCombo;
    QPushButton *Zurnal4Button;

private:
    void RunGuarded(const std::function<void()> &command);

    Hooks m_hooks;
    std::function<void()> m_open;
    std::function<void(int tag, int sizeItem)> m_print;
};
