/*
 * Runs the tool bar's link controls by delegation: clicks go to the TModemLink, which calls back
 * through the IModemServices methods here. Those callbacks forward to the host, the progress
 * display or the closure bracket. The link is built over the panel's own session, and changing its
 * sleep function means building a new link. The connection combo checks the session state and the
 * open online windows before it changes and saves the current connection.
 */
#include "mainwindow/transfer/LinkPanel.h"

#include "link/TNastaveni.h"
#include "mainwindow/ConnectionChoice.h"
#include "mainwindow/transfer/ILinkPanelHost.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/IProgressDisplay.h"
#include "platform/IniFile.h"
#include "records/closures/IClosureBracket.h"
#include "widgets/ProgramWait.h"

#include <QPlainTextEdit>

LinkPanel::LinkPanel(IClosureBracket &closures, IProgressDisplay &progress, ILinkPanelHost &host,
                     QWidget *memoParent)
    : m_closures(closures), m_progress(progress), m_host(host),
      m_modem(std::make_unique<TModemLink>(m_session, static_cast<IModemServices &>(*this))),
      m_memo(new QPlainTextEdit(memoParent))
{
    m_memo->setObjectName(QStringLiteral("ModemMemo"));
    // The AT terminal starts hidden; AddMemoLine still appends to it.
    m_memo->setVisible(false);
}

LinkPanel::~LinkPanel()
{
    // QPointer gives null once a parent has already deleted the terminal, making this delete do
    // nothing; a terminal without a parent is deleted here.
    delete m_memo.data();
}

void LinkPanel::ShowModemControls()
{
    m_host.ShowModemPanel(TModemLink::ModemControlsVisible(m_host.Settings()));
}

void LinkPanel::ShowModemState(int state, bool log, const std::string &extra)
{
    m_modem->ShowModemState(state, log, extra);
}

void LinkPanel::VolatButtonClick()
{
    // An exception from the dial ends in a warning box rather than leaving the click handler.
    try {
        m_modem->VolatButtonClick(m_host.Settings());
    } catch (const std::exception &e) {
        m_host.Warn(e.what());
    }
}

void LinkPanel::ZavesitButtonClick()
{
    try {
        m_modem->ZavesitButtonClick();
    } catch (const std::exception &e) {
        m_host.Warn(e.what());
    }
}

void LinkPanel::ModemStornoButtonClick()
{
    m_modem->ModemStornoButtonClick();
}

void LinkPanel::PripojeniComboClick(int index)
{
    TNastaveni &settings = m_host.Settings();
    // Refusal gives a language text number, 0 meaning the change is allowed.
    const int refusal =
        ConnectionChoice::Refusal(m_session.State == ModemConnected, m_host.AnyOnlineWindowOpen());
    // A refused or out-of-range index puts the combo back on the stored current connection; only a
    // refusal warns. Example: with 3 connections, index 3 restores the combo silently.
    if (refusal != 0 || index < 0 || index >= static_cast<int>(settings.Connections.size())) {
        if (refusal != 0)
            m_host.Warn(LoadLangString(refusal));
        m_host.ShowConnectionIndex(settings.Current);
        return;
    }
    settings.Current = index;
    std::string error;
    // A failed write to the settings file warns, yet the new connection stays current in memory
    // and is applied.
    if (!platform::IniFile::WriteKey(TNastaveni::IniFileName(), "Connection", "Current",
                                     std::to_string(index), &error))
        m_host.Warn(error);
    m_host.ApplyCurrentConnection();
}

void LinkPanel::SetModemTimingForTesting(TModemLink::SleepFunction sleep, int answerGapMs)
{
    // The link is replaced rather than adjusted, so it starts anew over the same session, which
    // keeps its state.
    m_modem = std::make_unique<TModemLink>(m_session, static_cast<IModemServices &>(*this), std::move(sleep));
    m_modem->SetAnswerGap(answerGapMs);
}

void LinkPanel::SuspendAutoClosure()
{
    m_closures.SuspendAutoClosure();
}

void LinkPanel::ResumeAutoClosure()
{
    m_closures.ResumeAutoClosure();
}

// The dial waits for the modem with the windows working, so that its Storno button can be pressed.
void LinkPanel::ProcessEvents()
{
    widgets::ProgramWait(0);
}

void LinkPanel::ShowModemState(const ModemStateView &view)
{
    m_host.ShowModemView(view);
}

void LinkPanel::SetStornoButtonVisible(bool visible)
{
    m_host.SetStornoButtonVisible(visible);
}

void LinkPanel::AddMemoLine(const std::string &line)
{
    m_memo->appendPlainText(platform::ToQ(line));
}

void LinkPanel::SetBusyCursor(bool busy)
{
    m_progress.SetBusyCursor(busy);
}

void LinkPanel::ShowInformation(const std::string &text)
{
    m_host.Inform(text);
}

void LinkPanel::ShowWarning(const std::string &text)
{
    m_host.Warn(text);
}
