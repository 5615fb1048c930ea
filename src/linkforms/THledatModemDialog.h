#pragma once

#include "link/ModemSearch.h"
#include "link/TNastaveni.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace widgets {
struct WindowTexts;
}

// The modem search: asks COM1..COM255 for "ATI3", one port per timer tick (ModemSearch), and
// lists every modem that answers. The caller gives the modem port's line parameters and, after
// OK, takes the selected modem's port.
class THledatModemDialog : public QDialog {
    Q_OBJECT
public:
    explicit THledatModemDialog(QWidget *parent = nullptr);
    ~THledatModemDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Before showing: the modem port's line parameters; empty list, progress 0.
    void Prepare(const TNastaveni &settings);

    void StartButtonClick();
    void StopButtonClick();
    void TestTimerTimer();
    void OKButtonClick();
    // The COM number of the selected modem, -1 when none is selected.
    int SelectedComPort() const;

    bool Running() const { return m_running; }

    // How long a modem's answer may pause before it counts as complete; tests shorten it.
    int AnswerGapMs = 200;
    // How a port is asked; tests may put a scripted modem in its place.
    ModemSearch::Prober Probe;
    std::function<int(QDialog &)> RunModal;
    int Run();

    QLabel *Label1;
    QProgressBar *ProgressBar;
    QListWidget *ModemListBox;
    QPushButton *StartButton;
    QPushButton *StopButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;
    QTimer *TestTimer;

protected:
    void done(int result) override; // stops a running search first

private:
    TNastaveni m_settings;
    ModemSearch m_search;
    bool m_running = false;
    bool m_notify = false;
};
