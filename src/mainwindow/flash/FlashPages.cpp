// The flash group of the file tree: the system information page and the firmware page with the
// firmware upload.

#include "mainwindow/flash/FlashPages.h"

#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "mainwindow/flash/FirmwarePage.h"
#include "mainwindow/flash/FlashInfoPage.h"
#include "mainwindow/flash/FlashInfoRows.h"
#include "mainwindow/flash/IFlashHost.h"
#include "mainwindow/table/IPageRegistry.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "widgets/LazyPage.h"
#include "widgets/ToolIcons.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

namespace {

using platform::ToQLines;

// A span of time as every UI language writes it ("H:mm:ss"), whatever the system's locale.
QString TimeText(std::int64_t ms)
{
    // Example: 3723000 ms gives "1:02:03"; the hours have no leading zero.
    return QTime(0, 0).addMSecs(static_cast<int>(ms)).toString(QStringLiteral("H:mm:ss"));
}

// The firmware page as the upload sees it. The upload runs without an event loop, so every
// control it writes is painted at once.
class PageFirmwareView : public IFirmwareView {
public:
    PageFirmwareView(FirmwarePage &page, FlashPages &pages) : m_page(page), m_pages(pages) {}

    void SetStatus(int stringId) override
    {
        // The status text comes from ServiceTexts by its id and is repainted at once, because no
        // event loop runs during the upload.
        m_page.Flash3StavLabel->setText(ToQLines(ServiceTexts::Status(stringId)));
        m_page.Flash3StavLabel->repaint();
    }
    void SetProgress(int percent) override
    {
        // The value goes through FlashPages so that FlashProgress and the picture always hold the
        // same value; PaintFlashProgress skips a page that is not yet built.
        m_pages.FlashProgress = percent;
        m_pages.PaintFlashProgress();
    }
    void SetTimes(std::int64_t elapsedMs, std::int64_t remainingMs) override
    {
        m_page.Flash3HotovoLabel->setText(TimeText(elapsedMs));
        // A negative remaining time leaves that label empty, while the elapsed time is always
        // shown.
        m_page.Flash3ZbyvaLabel->setText(remainingMs < 0 ? QString() : TimeText(remainingMs));
        m_page.Flash3HotovoLabel->repaint();
        m_page.Flash3ZbyvaLabel->repaint();
    }

private:
    FirmwarePage &m_page;
    FlashPages &m_pages;
};

} // namespace

FlashPages::FlashPages(IPageRegistry &pages, IFlashHost &host) : m_host(host)
{
    // The pages' buttons take the window's icons when they are built.
    const auto icons = [](QWidget &page) { widgets::ApplyToolIcons(page); };
    // The information page's builder turns off its read button each time it builds; SetBuilt then
    // adds the window's icons.
    m_flash1Place = new widgets::LazyPage(
        [](QWidget *parent) {
            auto *page = new FlashInfoPage(parent);
            // What the register would be asked for the system information is not known to the
            // program, so the page shows what the data file holds and its read button stays off.
            page->Flash1NacistButton->setEnabled(false);
            return page;
        },
        pages.PageParent());
    m_flash1Place->SetBuilt(icons);
    m_flash3Place = new widgets::LazyPage(
        [this](QWidget *parent) {
            auto *page = new FirmwarePage(parent);
            QObject::connect(page->Flash3SouborButton, &QPushButton::clicked, page,
                             [this] { m_host.RunCommand([this] { Flash3SouborButtonClick(); }); });
            return page;
        },
        pages.PageParent());
    m_flash3Place->SetBuilt(icons);
    // Each time Flash1 opens it is filled again from the open set. With no set open, the empty
    // line list gives five empty lines and one empty history row.
    pages.AddPanelPage(TreePage::Flash1, {m_flash1Place, [this] {
                                              const TSoubory *set = m_host.Files().OpenSet();
                                              Flash1Panel()->Fill(FlashInfoRows::From(
                                                  set ? set->FlashLines : std::vector<std::string>{}));
                                          }});
    pages.AddPanelPage(TreePage::Flash3, {m_flash3Place, [this] {
                                              // Opening the firmware page shows a full gauge;
                                              // Flash3Panel builds the page first if it is not
                                              // built yet.
                                              FlashProgress = 100;
                                              Flash3Panel()->Flash3Paint->SetProgress(FlashProgress);
                                          }});
}

FlashInfoPage *FlashPages::Flash1Panel() const { return m_flash1Place->PageAs<FlashInfoPage>(); }

FirmwarePage *FlashPages::Flash3Panel() const { return m_flash3Place->PageAs<FirmwarePage>(); }

void FlashPages::PaintFlashProgress()
{
    // The box repaints itself at once when its value changes.
    if (auto *page = static_cast<FirmwarePage *>(m_flash3Place->BuiltPage()))
        page->Flash3Paint->SetProgress(FlashProgress);
}

void FlashPages::Flash3SouborButtonClick()
{
    // The checks run in this order: the user's right first, with a warning; then the line; then
    // the file choice.
    if (!m_host.MayUploadFirmware()) {
        m_host.Warn(LoadLangString(759));
        return;
    }
    IClosureBracket &closureBracket = m_host.Closures();
    // A busy line ends the click here, before the closure bracket is taken.
    if (!closureBracket.CheckCommunicationFree())
        return;
    // From here to the end of the method, scheduled closures are held off on every return and on
    // an exception.
    AutoClosureBracket closures(closureBracket);
    const std::optional<platform::Path> chosen = m_host.ChooseFirmwareFile();
    if (!chosen)
        return;
    FirmwarePage &page = *Flash3Panel();
    // The times of an earlier upload are cleared before the new file is read.
    page.Flash3HotovoLabel->clear();
    page.Flash3ZbyvaLabel->clear();
    page.Flash3HotovoLabel->repaint();
    page.Flash3ZbyvaLabel->repaint();

    const std::string fileName = platform::FromQ(platform::PathToQ(*chosen));
    const std::optional<FirmwareFile> file = FirmwareFile::Load(chosen->Native());
    // A file that does not load as firmware is reported under its name, and nothing is sent.
    if (!file) {
        m_host.Warn(ServiceTexts::NotFirmware(fileName));
        return;
    }
    if (!m_host.AskYes(ServiceTexts::Question(fileName, file->Version, file->LanguageName)))
        return;

    // The communication flag is held only after the user has said yes, and it stays held until the
    // method returns.
    CommBusyScope busy(closureBracket);
    const TSoubory *set = m_host.Files().OpenSet();
    // The model name is empty when no set is open.
    const std::string model = set ? set->ModelName : std::string();
    TPort port;
    PageFirmwareView view(page, *this);
    SteadyTransferClock clock;
    try {
        ServiceLink::Open(port, m_host.Settings(), ServiceLink::Command::Firmware, model);
        FirmwareUpload upload(port, clock, view);
        // The upload gets the current date and time through this function rather than reading the
        // clock itself.
        const FirmwareOutcome outcome = upload.Run(*file, [] { return QDateTime::currentDateTime(); });
        port.Close();
        // A refusal warns and sets the status. Done informs only when there is a success text for
        // the model. Any other outcome shows nothing more here.
        if (outcome == FirmwareOutcome::Refused) {
            m_host.Warn(LoadLangString(559));
            view.SetStatus(569);
        } else if (outcome == FirmwareOutcome::Done) {
            const std::string success = ServiceTexts::Success(model);
            if (!success.empty())
                m_host.Inform(success);
        }
    } catch (const std::exception &e) {
        // An error closes the port, sets the status and shows the exception's text in a warning.
        port.Close();
        view.SetStatus(569);
        m_host.Warn(ServiceTexts::UploadError(e.what()));
    }
    port.Close();
    // Whatever the outcome, the state and time labels are emptied at the end, while the gauge
    // keeps its last value.
    page.ClearLabels();
}
