#pragma once

#include "link/RegisterSearch.h"
#include "link/TNastaveni.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace widgets {
struct WindowTexts;
}

// The automatic register search: probes the serial ports whose devices are there, one per
// timer tick in two passes (RegisterSearch), and lists every register that answers with the
// device and the line parameters it answered under. The caller gives the base settings and the
// IRC number and, after OK, takes the selected register's settings; a device the search gave
// a free COM number keeps that number from then on.
class THledatPoklDialog : public QDialog {
    Q_OBJECT
public:
    explicit THledatPoklDialog(QWidget *parent = nullptr);
    ~THledatPoklDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Before showing: base settings (register port parameters), the IRC number; empty list,
    // progress 0.
    void Prepare(const TNastaveni &base, int irc);

    void StartButtonClick();
    void StopButtonClick();
    void TestTimerTimer();
    void OKButtonClick();

    bool Running() const { return m_running; }
    // The settings of the selected item; nullptr when none is selected.
    const TNastaveni *SelectedSettings() const;
    const RegisterSearch::Item *SelectedItem() const;

    // How a candidate is probed; tests put a scripted register in its place.
    RegisterSearch::Prober Probe = &RegisterSearch::ProbePort;
    // The ports a search tries: those whose devices are there when it starts.
    std::function<std::vector<RegisterSearch::Target>()> Targets = &RegisterSearch::PresentTargets;
    // Shows the window modally; tests answer it instead of a person.
    std::function<int(QDialog &)> RunModal;
    int Run();

    QLabel *Label1;
    QProgressBar *ProgressBar;
    QLineEdit *NetIDEdit;
    QSpinBox *NetIDUpDown;
    QComboBox *ZEFAMeridanCombo;
    QListWidget *PoklListBox;
    QPushButton *StartButton;
    QPushButton *StopButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;
    QTimer *TestTimer;

protected:
    void done(int result) override; // stops a running search first

private:
    void Finish();

    TNastaveni m_base;
    RegisterSearch m_search;
    bool m_running = false;
    bool m_notify = false;
};
