// The flash group of the file tree: the system information page and the firmware page with the
// firmware upload. The upload asks whether the line is free first, holds the communication flag
// and keeps scheduled closures away until it ends, on every way out.

#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/flash/FirmwarePage.h"
#include "mainwindow/flash/FlashInfoPage.h"
#include "mainwindow/flash/FlashInfoRows.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QToolButton>

namespace {

using platform::ToQLines;

// A span of time in the long time format of the system, without a time zone.
QString TimeText(std::int64_t ms)
{
    // The 't' of the format, the time zone, is removed and the leftover spaces are trimmed. The
    // span is added to midnight, so 90500 ms shows as 00:01:30 in an "HH:mm:ss" format, and spans
    // of a day or more wrap around.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(QTime(0, 0).addMSecs(static_cast<int>(ms)), format.trimmed());
}

// The firmware page as the upload sees it.
class PageFirmwareView : public IFirmwareView {
public:
    // The references are to the window's firmware page and its FlashProgress field, so the view
    // must not outlive the window; it lives only for one upload.
    PageFirmwareView(FirmwarePage &page, int &progress, std::function<void()> paint)
        : m_page(page), m_progress(progress), m_paint(std::move(paint))
    {}

    // The upload runs on the UI thread without returning to the event loop, so the label is
    // repainted at once.
    void SetStatus(int stringId) override
    {
        m_page.Flash3StavLabel->setText(ToQLines(ServiceTexts::Status(stringId)));
        m_page.Flash3StavLabel->repaint();
    }
    // The percent goes into the shared progress value first, because the paint callback reads it
    // from there.
    void SetProgress(int percent) override
    {
        m_progress = percent;
        m_paint();
    }
    // A negative remaining time means no estimate yet, and the label is left blank.
    void SetTimes(std::int64_t elapsedMs, std::int64_t remainingMs) override
    {
        m_page.Flash3HotovoLabel->setText(TimeText(elapsedMs));
        m_page.Flash3ZbyvaLabel->setText(remainingMs < 0 ? QString() : TimeText(remainingMs));
    }

private:
    FirmwarePage &m_page;
    int &m_progress;
    std::function<void()> m_paint;
};

} // namespace

void TMainForm::CreateFlashPages()
{
    m_flash1Page = new FlashInfoPage(m_pageHost);
    m_flash3Page = new FirmwarePage(m_pageHost);
    // Without an open set the information page is filled from an empty line list.
    AddPanelPage(TreePage::Flash1, {m_flash1Page, [this] {
                                        m_flash1Page->Fill(FlashInfoRows::From(
                                            m_openSet ? m_openSet->FlashLines : std::vector<std::string>{}));
                                    }});
    // Showing the firmware page resets its bar to a full 100.
    AddPanelPage(TreePage::Flash3, {m_flash3Page, [this] {
                                        FlashProgress = 100;
                                        m_flash3Page->Flash3Paint->SetProgress(FlashProgress);
                                    }});
    // What the register would be asked for the system information is not known to the
    // program, so the page shows what the data file holds and its read button stays off.
    m_flash1Page->Flash1NacistButton->setEnabled(false);
    // The click runs through RunCommand, so an error ends in the window's own message.
    connect(m_flash3Page->Flash3SouborButton, &QPushButton::clicked, this,
            [this] { RunCommand([this] { Flash3SouborButtonClick(); }); });
}

void TMainForm::PaintFlashProgress()
{
    m_flash3Page->Flash3Paint->SetProgress(FlashProgress);
    // User input is excluded, so the bar repaints but no click is handled while the upload runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::Flash3SouborButtonClick()
{
    // The order is right, free line, file, firmware check, user's confirmation, then the upload;
    // each failed step returns before the port is opened.
    if (!CurrentUser().HasRight(UserRight::Flash)) {
        widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(LoadLangString(759)));
        return;
    }
    if (!CheckCommunicationFree())
        return;
    // The bracket starts before the file dialog, so scheduled closures stay away from here to
    // every return below.
    AutoClosureBracket closures(*this);
    const widgets::FileDialogStrings texts = widgets::FileDialogTextsFor(LanguageTexts(), "OpenMOTDialog");
    widgets::FileDialogRequest request;
    request.title = texts.title;
    request.filter = texts.filter;
    request.defaultSuffix = QStringLiteral("mot");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(this, request);
    if (!chosen.accepted)
        return;
    FirmwarePage &page = *m_flash3Page;
    page.Flash3HotovoLabel->clear();
    page.Flash3ZbyvaLabel->clear();
    page.Flash3HotovoLabel->repaint();
    page.Flash3ZbyvaLabel->repaint();

    const std::string fileName = platform::FromQ(chosen.path);
    // The file is loaded from the path in local 8-bit encoding, while fileName serves only the
    // messages.
    const std::optional<FirmwareFile> file = FirmwareFile::Load(QFile::encodeName(chosen.path).toStdString());
    if (!file) {
        widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(ServiceTexts::NotFirmware(fileName)));
        return;
    }
    if (!widgets::AskYesNo(this, ToQLines(MainTitle()),
                           ToQLines(ServiceTexts::Question(fileName, file->Version, file->LanguageName)),
                           QMessageBox::Yes))
        return;

    // The communication flag is taken only once the user has confirmed the upload.
    CommBusyScope busy(*this);
    // Without an open set the link is opened with an empty model name.
    const std::string model = m_openSet ? m_openSet->ModelName : std::string();
    TPort port;
    PageFirmwareView view(page, FlashProgress, [this] { PaintFlashProgress(); });
    SteadyTransferClock clock;
    try {
        ServiceLink::Open(port, m_nastaveni, ServiceLink::Command::Firmware, model);
        FirmwareUpload upload(port, clock, view);
        const FirmwareOutcome outcome = upload.Run(*file, [] { return QDateTime::currentDateTime(); });
        // The port is closed before any message box, so the line is released while the user reads
        // it.
        port.Close();
        // A refused upload is shown with the same status id as the error path.
        if (outcome == FirmwareOutcome::Refused) {
            widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(LoadLangString(559)));
            view.SetStatus(569);
        } else if (outcome == FirmwareOutcome::Done) {
            const std::string success = ServiceTexts::Success(model);
            // The success text can be empty for a model, and then no message appears.
            if (!success.empty())
                widgets::ShowInformation(this, ToQLines(MainTitle()), ToQLines(success));
        }
    } catch (const std::exception &e) {
        port.Close();
        view.SetStatus(569);
        widgets::ShowWarning(this, ToQLines(MainTitle()), ToQLines(ServiceTexts::UploadError(e.what())));
    }
    // This close runs after every path through the try; the labels are then cleared for the next
    // upload.
    port.Close();
    page.ClearLabels();
}
