#pragma once

#include "link/LinkTest.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class ModemSession;
class TNastaveni;
class TPort;

namespace widgets {
struct WindowTexts;
}

// The link test: the identification probe exchanged with the register over and over, with
// running counts, the last error and a picture of each exchange. The caller prepares it
// (settings, modem session or own port, IRC number) and shows it; over a modem link the test
// uses the session's open connection and leaves it open, otherwise the window opens and frees its own
// register port between Start and Stop.
class TTestDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTestDialog(QWidget *parent = nullptr);
    ~TTestDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Before showing: the settings to test (the caller's, kept until the window closes), the
    // modem session to test over (null for a port of its own), the IRC number; counts and
    // texts are reset, the pictures chosen.
    void Prepare(const TNastaveni *settings, ModemSession *modem, int irc);
    // After the window closed: the caller's settings are no longer used.
    void Release() { m_settings = nullptr; }

    void StartButtonClick();
    void StopButtonClick();
    void TestTimerTimer();
    // 1 probing, 2 waiting, 3 answered, 4 error, anything else idle.
    void ShowState(int state);

    bool Running() const { return m_running; }
    const LinkTest &Counts() const { return m_test; }

    // The pauses between the pictures of one exchange (ms); tests make them instant.
    std::function<void(int ms)> Delay;
    // Shows the window modally; tests answer it instead of a person.
    std::function<int(QDialog &)> RunModal;
    int Run();

    QLabel *COMImage;
    QLabel *NetImage; // the link over TCP/IP, in place of the serial port
    QLabel *Modem1Image;
    QLabel *Modem2Image;
    QLabel *DratImage;
    QLabel *Stav0Image;
    QLabel *Stav1aImage;
    QLabel *Stav1bImage;
    QLabel *Stav1cImage;
    QLabel *Stav3Image;
    QLabel *Stav4Image;
    QLabel *PrubehLabel;
    QLabel *DeviceLabel; // the serial device the test opened
    QLabel *PokladnaLabel;
    QLabel *CelkemLabel;
    QLabel *UspLabel;
    QLabel *NeuspLabel;
    QLabel *ChybaLabel;
    QLineEdit *NetIDEdit;
    QSpinBox *NetIDUpDown;
    QComboBox *ZEFAMeridanCombo;
    QPushButton *StartButton;
    QPushButton *StopButton;
    QPushButton *ZavritButton;
    QTimer *TestTimer;

protected:
    void done(int result) override; // stops a running test first

private:
    void ShowFrame(QLabel *frame);
    void ShowCounts();
    void FreeOwnPort();
    TPort *Port() const;

    const TNastaveni *m_settings = nullptr;
    ModemSession *m_modem = nullptr;
    bool m_running = false;
    bool m_inStep = false;
    std::unique_ptr<TPort> m_port;
    LinkTest m_test;
};
