// A read over a real serial line (a pseudo-terminal) whose register cuts an image and sends its
// rest only after the program's time-out: the repeat must read the image whole.

#include "link/PortTestSupport.h"
#include "link/PortTransferLink.h"
#include "link/TransferTestSupport.h"
#include "platform/PtyPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace transfer_test;
using testing_env::PtyPair;

namespace {

constexpr int kSerialLineCom = 63;
constexpr int kSerialLineTimeoutMs = 400;

TEST(SerialLine, RepeatAfterACutImageReadsTheImageWhole)
{
    PtyPair pty(kSerialLineCom);
    auto file = MakeFile(2, "I2 T18", "Skupiny");
    const std::vector<std::string> images = {Image(*file, "1|Maso|"), Image(*file, "2|Zelenina|")};
    std::vector<std::string> heard;
    std::atomic<bool> running{true};
    // The register: the first image goes out cut, its rest 200 ms after the program's time-out.
    std::thread peer([&] {
        size_t next = 0;
        bool cut = true;
        while (running) {
            const std::string frame = pty.Receive(heard.empty() ? 5 : 4, 50);
            if (frame.empty())
                continue;
            heard.push_back(ToHex(frame));
            if (frame.size() == 5) {
                pty.Send(Frame(0xD9, 0x20) + images[0].substr(0, 10));
                std::this_thread::sleep_for(std::chrono::milliseconds(kSerialLineTimeoutMs + 200));
                pty.Send(images[0].substr(10));
                cut = false;
            } else if (frame == Frame(0xD9, 0x15) && !cut) {
                pty.Send(images[next]);
            } else if (frame == Frame(0xD9, 0x06)) {
                pty.Send(++next < images.size() ? images[next] : EofFrame());
            }
        }
    });

    TNastaveni settings = port_test::SerialSettings(PortKindRegister, kSerialLineCom, kSerialLineTimeoutMs);
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    TransferResults r;
    {
        ModemSession noModem;
        PortTransferLink link(settings, noModem);
        SteadyTransferClock clock;
        TransferEngine engine(link, clock);
        r = engine.Run(job);
    }
    running = false;
    peer.join();

    EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
    EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|Maso|", "2|Zelenina|"}));
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[1], ToHex(Frame(0xD9, 0x15))); // one repeat, and it brought the image whole
    EXPECT_EQ(heard[2], ToHex(Frame(0xD9, 0x06)));
    EXPECT_EQ(heard[3], ToHex(Frame(0xD9, 0x06)));
}

} // namespace
