#pragma once

class FirmwarePage;
class FlashInfoPage;
class IFlashHost;
class IPageRegistry;

// The flash group of the file tree: the system information page and the firmware page with the
// firmware upload. Owns both pages and the percentage the progress picture shows. The upload asks
// whether the line is free first, holds the communication flag and keeps scheduled closures away
// until it ends, on every way out.
class FlashPages {
public:
    // Makes both pages and registers them under the flash group of the tree.
    FlashPages(IPageRegistry &pages, IFlashHost &host);

    // The firmware upload of the firmware page (right 7).
    void Flash3SouborButtonClick();
    // Shows the progress in the progress picture, painted at once: the upload runs on.
    void PaintFlashProgress();
    // The percentage the progress picture shows; opening the firmware page sets it to 100.
    int FlashProgress = 100;

    FlashInfoPage *Flash1Panel() const { return m_flash1Page; }
    FirmwarePage *Flash3Panel() const { return m_flash3Page; }

private:
    IFlashHost &m_host;
    FlashInfoPage *m_flash1Page = nullptr;
    FirmwarePage *m_flash3Page = nullptr;
};
