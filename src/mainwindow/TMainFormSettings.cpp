// The wiring of the commands that own their state: the settings command, the barcode reader, the
// language switch and the closure timers. MainSettingsHost gives them the window.

#include "mainwindow/TMainForm.h"

#include "mainwindow/commands/BarcodeReader.h"
#include "mainwindow/commands/ClosureTimers.h"
#include "mainwindow/commands/LanguageSwitch.h"
#include "mainwindow/shell/MainSettingsHost.h"
#include "mainwindow/commands/SettingsCommand.h"

#include <QTimer>

// Made before the first connection is applied: that tells the reader whether its port is taken.
void TMainForm::CreateBarcodeReader()
{
    m_settingsHost = std::make_unique<MainSettingsHost>(*this, *m_data, *m_toolBar);
    m_barcodeReader = std::make_unique<BarcodeReader>(*m_settingsHost, *m_timers.at(TimerId::BCRTimer));
}

void TMainForm::CreateSettingsCommand()
{
    m_language = std::make_unique<LanguageSwitch>(*m_settingsHost);
    m_closureTimers = std::make_unique<ClosureTimers>(*m_settingsHost, *m_timers.at(TimerId::SpustUzavTimer));
    m_settings = std::make_unique<SettingsCommand>(*m_settingsHost, *m_barcodeReader, this);
    m_settingsCommand = [this] { m_settings->NastaveniMenuClick(); };
    UpdateCommandEnabling();
    BarcodeReader &reader = *m_barcodeReader;
    m_pageHooks.Barcode.TargetReady = [&reader] { return reader.TargetReady(); };
    m_pageHooks.Barcode.Start = [&reader] { reader.Start(); };
    m_pageHooks.Barcode.Stop = [&reader] { reader.Stop(); };
    ClosureTimers &closures = *m_closureTimers;
    connect(m_timers.at(TimerId::AutoUzavTimer), &QTimer::timeout, this, [&closures] { closures.AutoUzavTimerTimer(); });
    connect(m_timers.at(TimerId::SpustUzavTimer), &QTimer::timeout, this, [&closures] { closures.SpustUzavTimerTimer(); });
}

void TMainForm::SetScheduledClosures(ScheduledClosureHooks hooks) { m_closureTimers->SetHooks(std::move(hooks)); }
