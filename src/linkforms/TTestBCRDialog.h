#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TNastaveni;
class TPort;

namespace widgets {
struct WindowTexts;
}

// Tests the barcode reader with the parameters being edited: opens the reader's port, shows
// each code read and flashes an indicator. The settings to test belong to the caller; the
// port belongs to the window while it is shown.
class TTestBCRDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTestBCRDialog(QWidget *parent = nullptr);
    ~TTestBCRDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // The settings used by RunTest; not owned, cleared by the caller after the test.
    const TNastaveni *Settings = nullptr;
    // Opens the reader's port for Settings (EPortError when it cannot be opened; no window
    // then), starts polling and shows the window modally until it is closed.
    void RunTest();
    // One poll: reads a burst and shows it.
    void TestTimerTimer();
    bool PortOpen() const;

    // How long the indicator stays lit after a code (ms).
    int IndicatorMs = 250;
    // Shows the window modally; tests answer it instead of a person.
    std::function<int(QDialog &)> RunModal;

    QLabel *Label1;
    QLineEdit *BCREdit;
    QLabel *BCRImage;
    QPushButton *ZavritButton;
    QTimer *TestTimer;
    // Puts the indicator out after IndicatorMs and resumes polling; no poll while it is lit.
    QTimer *LampTimer;

protected:
    void done(int result) override; // FormClose: polling off, port closed

private:
    void ClosePort();
    void LampTimerTimer();

    QPixmap m_onImage;
    QPixmap m_offImage;
    std::unique_ptr<TPort> m_port;
    bool m_pollAfterLamp = false;
};
