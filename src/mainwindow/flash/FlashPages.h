#pragma once

class FirmwarePage;
class FlashInfoPage;
class IFlashHost;
class IPageRegistry;

namespace widgets {
class LazyPage;
}

// The flash group of the file tree: the system information page and the firmware page with the
// firmware upload, each built the first time it is shown or asked for. Owns both pages and the percentage the progress picture shows. The upload asks
// whether the line is free first, holds the communication flag and keeps scheduled closures away
// until it ends, on every way out.
class FlashPages {
public:
    // Registers both pages under the flash group of the tree.
    FlashPages(IPageRegistry &pages, IFlashHost &host);

    // The firmware upload of the firmware page (right 7).
    void Flash3SouborButtonClick();
    // Shows the progress in the progress picture (when the page is built), painted at once: the
    // upload runs on.
    void PaintFlashProgress();
    // The percentage the progress picture shows; opening the firmware page sets it to 100.
    int FlashProgress = 100;

    // The pages, built now when they were not yet.
    FlashInfoPage *Flash1Panel() const;
    FirmwarePage *Flash3Panel() const;

private:
    IFlashHost &m_host;
    widgets::LazyPage *m_flash1Place = nullptr;
    widgets::LazyPage *m_flash3Place = nullptr;
};
