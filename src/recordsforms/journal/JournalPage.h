#pragma once

#include <QFrame>

#include <functional>

class QCheckBox;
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
    };

    explicit JournalPage(QWidget *parent, Hooks hooks = {});
    void SetHooks(Hooks hooks)
    {
        m_hooks = std::move(hooks);
        Fill();
    }

    static const widgets::WindowTexts &LanguageTexts();
    // Texts of the language, captions of the set, what is shown and enabled; run when the page
    // is shown and when the language changes.
    void Fill();
    // The enciphered choice counts only while it is shown.
    bool SifraChecked() const;
    // The journal-open command; until one is given Zurnal4Button stays disabled.
    void SetOpenCommand(std::function<void()> command);

    QPushButton *Zurnal1Button;
    QPushButton *Zurnal2Button;
    QCheckBox *ZurnalSifraCheck;
    QLabel *ZurnalSifraLabel;
    QPushButton *Zurnal4Button;

private:
    Hooks m_hooks;
    std::function<void()> m_open;
};
