/*
 * Tests how a closure's silent transfer shows the transfer window next to the progress window. The
 * fixture's link factory is called when the transfer opens its link. At that moment it records
 * whether any transfer window is visible, the window's position and caption and whether Storno
 * shows, then returns a scripted register that answers every request with an end frame. Run()
 * shows the progress window, transfers one file through ClosureTransferWindowLink, then hides the
 * progress window again.
 */
#include "recordsforms/closures/ClosureTransferWindow.h"
#include "link/ModemSession.h"
#include "link/ScriptedLink.h"
#include "link/TNastaveni.h"
#include "linkforms/TKomDialog.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/closures/SilentClosureLink.h"
#include "recordsforms/closures/TUzaverkaForm.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using transfer_test::ScriptedLink;

// What the test sees at the moment the silent transfer opens its link.
struct SeenAtOpen {
    // Defaults are no window seen and Storno shown; the factory sets every field.
    bool AnyTransferWindowShown = false;
    QPoint At;
    QString Caption;
    bool StornoShown = true;
};

class ClosureTransferWindow : public testing::Test {
protected:
    // The transfer's progress texts in Czech.
    LanguageScope m_language{LangIndexToBase(2)};
    ClosureTransferWindow()
    {
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        reset->ResetFlag = true;
        // Called when the transfer opens its link, so it sees the windows while the transfer is
        // running.
        link.Silent().SetLinkFactory([this](const TNastaveni &) -> std::unique_ptr<ITransferLink> {
            SeenAtOpen at;
            // Any visible TKomDialog counts, not only the fixture's own window.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (qobject_cast<TKomDialog *>(widget) != nullptr && widget->isVisible())
                    at.AnyTransferWindowShown = true;
            at.At = window.frameGeometry().topLeft();
            at.Caption = window.windowTitle();
            at.StornoShown = !window.StornoButton->isHidden();
            seen = at;
            if (shot)
                Screenshot();
            // The register has no rows to send.
            return std::make_unique<transfer_test::ScriptedLinkHandle>(silentRegister);
        });
        // The scripted register also serves as the silent link's clock.
        link.Silent().SetClock(&silentRegister);
        silentRegister.Respond = [](const std::string &) -> transfer_test::Replies { return {{EofFrame()}}; };
        // The progress window needs the transfer window's size to leave room for it beside itself.
        progress.SetTransferWindowSize(QSize(320, 160));
    }

    ClosureTransferOutcome Run(TSoubor &file, bool send, bool detail)
    {
        // Cleared, so a run that never opens the link leaves seen empty.
        seen.reset();
        progress.Show(detail);
        ClosureTransferWindowLink shown(link, progress, window);
        ClosureTransferRequest request;
        request.Files = {&file};
        request.Send = send;
        request.Detail = detail;
        const ClosureTransferOutcome outcome = shown.Transfer(request);
        progress.Hide();
        return outcome;
    }

    // Both windows as they stand on the screen.
    void Screenshot()
    {
        // The union spans both frames; each grab is drawn at its offset inside it, and any gap
        // stays dark grey.
        const QRect both = progress.frameGeometry().united(window.frameGeometry());
        QImage image(both.size(), QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        painter.drawPixmap(progress.frameGeometry().topLeft() - both.topLeft(), progress.grab());
        painter.drawPixmap(window.frameGeometry().topLeft() - both.topLeft(), window.grab());
        painter.end();
        image.save(ScreenshotPath("closure_transfer_window.png"));
    }

    ScriptedLink silentRegister;
    TSoubory set;
    TNastaveni settings;
    ModemSession modem;
    // Declared after settings, set and modem, which it is built on, so they are constructed first.
    SilentClosureLink link{settings, set, modem};
    TUzaverkaForm progress;
    TKomDialog window{modem};
    std::unique_ptr<TSoubor> report = transfer_test::MakeFile(70, "I2 T18");
    std::unique_ptr<TSoubor> reset = transfer_test::MakeFile(3, "I2");
    std::optional<SeenAtOpen> seen;
    bool shot = false;
};

TEST_F(ClosureTransferWindow, WithDetailEachReadAndResetShowsTheWindowBesideTheProgress)
{
    // Only the first run saves the screenshot.
    shot = true;
    const ClosureTransferOutcome read = Run(*report, false, true);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->AnyTransferWindowShown);
    const QRect beside = progress.frameGeometry();
    // The window sits at the progress window's right edge, with the top edges level.
    EXPECT_EQ(seen->At, QPoint(beside.x() + beside.width(), beside.y()));
    EXPECT_EQ(seen->Caption, QStringLiteral("Okamžik, prosím. Probíhá čtení dat z pokladny do počítače."));
    EXPECT_FALSE(seen->StornoShown);
    EXPECT_TRUE(read.Finished);
    // The silent transfer's progress reached the window; it is gone once the read has ended.
    EXPECT_FALSE(window.Popis1Label->text().isEmpty());
    EXPECT_FALSE(window.isVisible());

    shot = false;
    // Sends the reset file, whose ResetFlag the constructor set, so the caption turns to sending.
    Run(*reset, true, true);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->AnyTransferWindowShown);
    EXPECT_EQ(seen->Caption,
              QStringLiteral("Okamžik, prosím. Probíhá odesílání dat z počítače do pokladny."));
    EXPECT_FALSE(seen->StornoShown);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ClosureTransferWindow, WithoutDetailNoTransferWindowShows)
{
    for (const bool send : {false, true}) {
        // Without detail, no transfer window shows, there are no errors, and the window's text
        // stays empty.
        const ClosureTransferOutcome outcome = Run(send ? *reset : *report, send, false);
        ASSERT_TRUE(seen.has_value());
        EXPECT_FALSE(seen->AnyTransferWindowShown) << send;
        EXPECT_EQ(outcome.ErrorCount, 0) << send;
        EXPECT_TRUE(window.Popis1Label->text().isEmpty()) << send;
    }
}

} // namespace
