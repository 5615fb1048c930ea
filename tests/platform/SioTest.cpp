#include "platform/Sio.h"
#include "platform/PtyPair.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testing_env::PtyPair;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

constexpr int kPort = 41;

class SioPort : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sio_open(kPort), SioOk) << sio_ErrorText(kPort); }
    void TearDown() override { sio_close(kPort); }
    std::string Read(int length)
    {
        std::string buffer(static_cast<size_t>(length), '\0');
        const int n = sio_read(kPort, buffer.data(), length);
        EXPECT_GE(n, 0) << sio_ErrorText(kPort);
        buffer.resize(static_cast<size_t>(std::max(n, 0)));
        return buffer;
    }

    PtyPair pty{kPort};
};

TEST(Sio, LineModeFlags)
{
    const struct {
        int mode;
        tcflag_t flags;
    } cases[] = {
        {SioBits8 | SioStop1 | SioParityNone, CS8},
        {SioBits7 | SioStop2 | SioParityEven, CS7 | CSTOPB | PARENB},
        {SioBits7 | SioStop1 | SioParitySpace, CS7 | PARENB | CMSPAR},
        {SioBits8 | SioStop1 | SioParityOdd, CS8 | PARENB | PARODD},
        {SioBits5 | SioStop2 | SioParityMark, CS5 | CSTOPB | PARENB | PARODD | CMSPAR},
        {SioBits6 | SioParityNone, CS6},
    };
    for (const auto &c : cases) {
        unsigned int flags = 0;
        EXPECT_TRUE(sio_ModeFlags(c.mode, flags)) << c.mode;
        EXPECT_EQ(flags, c.flags) << c.mode;
    }
    unsigned int flags = 0;
    EXPECT_FALSE(sio_ModeFlags(0x40, flags));
    EXPECT_FALSE(sio_ModeFlags(-1, flags));
}

TEST_F(SioPort, LineSettingsReachTheDevice)
{
    const struct {
        int rate;
        int mode;
        speed_t speed;
    } cases[] = {
        {9600, SioBits8 | SioStop1 | SioParityNone, B9600},
        {38400, SioBits7 | SioStop2 | SioParityEven, B38400},
        {2400, SioBits7 | SioStop1 | SioParitySpace, B2400},
        {921600, SioBits8 | SioStop1 | SioParityOdd, B921600},
        {50, SioBits5 | SioStop2 | SioParityMark, B50},
        {115200, SioBits6 | SioStop1 | SioParityNone, B115200},
    };
    // A pseudo-terminal always reports 8 bits without parity; the rest of the mode stays.
    const tcflag_t kept = CSTOPB | PARODD | CMSPAR;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_EQ(sio_ioctl(kPort, sio_BaudCode(c.rate), c.mode), SioOk) << sio_ErrorText(kPort);
        const termios t = pty.SlaveSettings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        unsigned int flags = 0;
        ASSERT_TRUE(sio_ModeFlags(c.mode, flags));
        EXPECT_EQ(t.c_cflag & kept, flags & kept);
        // Raw bytes: no echo, no line editing, no translation of CR, LF, XON or ^C.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    }
}

TEST_F(SioPort, RateWithoutTerminalConstantGoesThroughTheFreeRate)
{
    // 7200 baud has no Bxxx constant; the kernel takes it as a free rate.
    ASSERT_EQ(sio_ioctl(kPort, sio_BaudCode(7200), SioBits8), SioOk) << sio_ErrorText(kPort);
    struct {
        tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
        cc_t c_line;
        cc_t c_cc[19];
        speed_t c_ispeed, c_ospeed;
    } t2{};
    ASSERT_EQ(ioctl(pty.Slave(), _IOR('T', 0x2A, decltype(t2)), &t2), 0);
    EXPECT_EQ(t2.c_ospeed, 7200u);
    EXPECT_EQ(t2.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST_F(SioPort, BytesPassUnchangedBothWays)
{
    ASSERT_EQ(sio_ioctl(kPort, sio_BaudCode(9600), SioBits8), SioOk);
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 500, 0), SioOk);
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    pty.Send(all);
    EXPECT_EQ(Read(256), all);
    ASSERT_EQ(sio_SetWriteTimeouts(kPort, 500), SioOk);
    EXPECT_EQ(sio_write(kPort, all.data(), 256), 256);
    EXPECT_EQ(pty.Receive(256, 500), all);
}

TEST_F(SioPort, FlowControlAndModemLines)
{
    ASSERT_EQ(sio_flowctrl(kPort, SioFlowCts | SioFlowRts), SioOk);
    EXPECT_NE(pty.SlaveSettings().c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(pty.SlaveSettings().c_iflag & (IXON | IXOFF), 0u);
    ASSERT_EQ(sio_flowctrl(kPort, SioFlowXonOut | SioFlowXonIn), SioOk);
    EXPECT_EQ(pty.SlaveSettings().c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(pty.SlaveSettings().c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    ASSERT_EQ(sio_flowctrl(kPort, 0), SioOk);
    EXPECT_EQ(pty.SlaveSettings().c_cflag & CRTSCTS, 0u);
    // A flow-control setting survives a later change of the line.
    ASSERT_EQ(sio_flowctrl(kPort, 3), SioOk);
    ASSERT_EQ(sio_ioctl(kPort, sio_BaudCode(19200), SioBits7 | SioParityEven), SioOk);
    EXPECT_NE(pty.SlaveSettings().c_cflag & CRTSCTS, 0u);

    // A pseudo-terminal has no modem lines; that is no failure.
    EXPECT_EQ(sio_RTS(kPort, 1), SioOk) << sio_ErrorText(kPort);
    EXPECT_EQ(sio_RTS(kPort, 0), SioOk);
    EXPECT_EQ(sio_lctrl(kPort, 2), SioOk) << sio_ErrorText(kPort);
}

TEST_F(SioPort, ReadReturnsWhatCameWhenTheTimeOutPasses)
{
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 150, 0), SioOk);

    auto start = Clock::now();
    EXPECT_EQ(Read(10), "");
    EXPECT_GE(MsSince(start), 140);
    EXPECT_LT(MsSince(start), 1000);

    pty.Send("abc");
    start = Clock::now();
    EXPECT_EQ(Read(10), "abc");
    EXPECT_GE(MsSince(start), 140);

    // Pieces that arrive in time make up the whole answer without waiting out the time-out.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 2000, 0), SioOk);
    std::thread device([&] {
        pty.Send("AB");
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        pty.Send("CD");
    });
    start = Clock::now();
    EXPECT_EQ(Read(4), "ABCD");
    EXPECT_LT(MsSince(start), 1000);
    device.join();

    // With an interval, a pause after the first bytes ends the read.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 2000, 50), SioOk);
    pty.Send("xy");
    start = Clock::now();
    EXPECT_EQ(Read(10), "xy");
    EXPECT_LT(MsSince(start), 1000);

    // Time-out 0 takes only what is already there.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 0, 0), SioOk);
    pty.Send("z");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    start = Clock::now();
    EXPECT_EQ(Read(5), "z");
    EXPECT_LT(MsSince(start), 100);
}

TEST_F(SioPort, WriteSendsEveryByteOrReportsTheTimeOut)
{
    // Far more than the terminal buffers hold: the write must go on until the device took
    // every byte, in order.
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big += static_cast<char>('A' + i % 23);
    std::string received;
    std::thread device([&] {
        while (received.size() < big.size()) {
            std::string part = pty.Receive(std::min<size_t>(8192, big.size() - received.size()), 2000);
            if (part.empty())
                break;
            received += part;
        }
    });
    ASSERT_EQ(sio_SetWriteTimeouts(kPort, 10000), SioOk);
    EXPECT_EQ(sio_write(kPort, big.data(), static_cast<int>(big.size())), static_cast<int>(big.size()))
        << sio_ErrorText(kPort);
    device.join();
    EXPECT_TRUE(received == big) << received.size() << " of " << big.size() << " bytes arrived";

    // Nobody reads: the write gives up after its time-out and says how far it got.
    ASSERT_EQ(sio_SetWriteTimeouts(kPort, 200), SioOk);
    const auto start = Clock::now();
    EXPECT_EQ(sio_write(kPort, big.data(), static_cast<int>(big.size())), SioWriteTimeout);
    EXPECT_GE(MsSince(start), 190);
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_NE(sio_ErrorText(kPort).find("write time-out"), std::string::npos) << sio_ErrorText(kPort);
    EXPECT_NE(sio_ErrorText(kPort).find("of 300000 bytes"), std::string::npos) << sio_ErrorText(kPort);
}

TEST_F(SioPort, FlushDiscardsWhatWaits)
{
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 300, 0), SioOk);
    for (int func : {0, 2}) {
        // Also what a read took from the line beyond the bytes it asked for.
        for (bool partRead : {false, true}) {
            SCOPED_TRACE(std::to_string(func) + (partRead ? " after a part was read" : ""));
            pty.Send("stale answer");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (partRead) {
                EXPECT_EQ(Read(2), "st");
            }
            ASSERT_EQ(sio_flush(kPort, func), SioOk);
            EXPECT_EQ(sio_iqueue(kPort), 0);
            pty.Send("fresh");
            EXPECT_EQ(Read(5), "fresh");
        }
    }
    EXPECT_EQ(sio_flush(kPort, 3), SioBadParameter);
}

TEST_F(SioPort, BytesBeyondARequestWaitForTheNextRead)
{
    // The head of a record and then its rest: one wait and one read from the line for both.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 500, 0), SioOk);
    pty.Send("HEADrest of the record");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Read(4), "HEAD");
    int onTheLine = -1;
    ASSERT_EQ(ioctl(sio_handle(kPort), TIOCINQ, &onTheLine), 0);
    EXPECT_EQ(onTheLine, 0);
    EXPECT_EQ(sio_iqueue(kPort), 18);
    // Time-out 0: what the port keeps counts as already there.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 0, 0), SioOk);
    EXPECT_EQ(Read(10), "rest of th");
    // A request beyond what is kept takes the rest from the line too, in order.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 500, 0), SioOk);
    pty.Send(" and the next");
    EXPECT_EQ(Read(21), "e record and the next");
    EXPECT_EQ(sio_iqueue(kPort), 0);
    // Closing drops what was kept: a port opened again starts empty.
    pty.Send("left over");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Read(4), "left");
    ASSERT_EQ(sio_close(kPort), SioOk);
    ASSERT_EQ(sio_open(kPort), SioOk) << sio_ErrorText(kPort);
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 50, 0), SioOk);
    EXPECT_EQ(sio_iqueue(kPort), 0);
}

TEST_F(SioPort, DeviceThatHangsUpIsAFailureNotATimeOut)
{
    // An unplugged adapter must not look like a register that keeps silent.
    ASSERT_EQ(sio_SetReadTimeouts(kPort, 3000, 0), SioOk);
    pty.CloseMaster();
    char c;
    const auto start = Clock::now();
    EXPECT_EQ(sio_read(kPort, &c, 1), SioNoDevice);
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_FALSE(sio_ErrorText(kPort).empty());
}

TEST(Sio, PseudoTerminalWithParityOpensEveryTime)
{
    // A pseudo-terminal keeps no parity bit, and Linux refuses a line setting whose only change
    // is the parity: the second opening with odd parity used to fail with "Invalid argument".
    // The device is reached through a link of its own, as through /dev/serial/by-id, so that
    // the notice of this test's device comes from this test.
    PtyPair pty(48);
    const std::string link = testing_env::ProgramDir() + "usb-odd-parity-adapter";
    unlink(link.c_str());
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    setenv("VITM_COM48", link.c_str(), 1);
    auto speed = [&] {
        const termios t = pty.SlaveSettings();
        return cfgetospeed(&t);
    };
    int notices = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sio_open(48), SioOk) << sio_ErrorText(48);
        EXPECT_EQ(sio_ioctl(48, sio_BaudCode(9600), SioBits8 | SioStop1 | SioParityOdd), SioOk)
            << sio_ErrorText(48);
        EXPECT_EQ(speed(), static_cast<speed_t>(B9600));
        if (!sio_Notice(48).empty()) {
            ++notices;
            EXPECT_NE(sio_Notice(48).find("8N1 instead of 8O1"), std::string::npos) << sio_Notice(48);
            EXPECT_NE(sio_Notice(48).find(link), std::string::npos) << sio_Notice(48);
        }
        // The same line asked again in the same opening, as a transfer's second file does.
        EXPECT_EQ(sio_ioctl(48, sio_BaudCode(9600), SioBits8 | SioStop1 | SioParityOdd), SioOk)
            << sio_ErrorText(48);
        ASSERT_EQ(sio_SetWriteTimeouts(48, 500), SioOk);
        EXPECT_EQ(sio_write(48, "ab", 2), 2);
        EXPECT_EQ(pty.Receive(2, 500), "ab");
        sio_close(48);
    }
    EXPECT_EQ(notices, 1) << "what the device could not take is told once";
    // Another speed still reaches the device.
    ASSERT_EQ(sio_open(48), SioOk) << sio_ErrorText(48);
    EXPECT_EQ(sio_ioctl(48, sio_BaudCode(19200), SioBits8 | SioStop1 | SioParityOdd), SioOk) << sio_ErrorText(48);
    EXPECT_EQ(speed(), static_cast<speed_t>(B19200));
    sio_close(48);
    unsetenv("VITM_COM48");
    unlink(link.c_str());
}

TEST(Sio, PortIsHeldExclusively)
{
    PtyPair pty(42);
    setenv("VITM_COM43", pty.SlavePath().c_str(), 1); // a second name for the same device
    ASSERT_EQ(sio_open(42), SioOk) << sio_ErrorText(42);

    EXPECT_EQ(sio_open(42), SioBusy);
    EXPECT_NE(sio_ErrorText(42).find("already open"), std::string::npos) << sio_ErrorText(42);
    EXPECT_EQ(sio_open(43), SioBusy);
    EXPECT_NE(sio_ErrorText(43).find("in use by another program"), std::string::npos) << sio_ErrorText(43);

    // Another program that locks the device before use is refused as well (and one that
    // does not lock is refused by the exclusive mode, unless it runs as root).
    const int other = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other >= 0) {
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    } else {
        EXPECT_EQ(errno, EBUSY);
    }

    ASSERT_EQ(sio_close(42), SioOk);
    EXPECT_EQ(sio_open(43), SioOk) << sio_ErrorText(43);
    EXPECT_EQ(sio_close(43), SioOk);
    unsetenv("VITM_COM43");
}

TEST(Sio, FailuresNameTheirCause)
{
    const std::string file = testing_env::ProgramDir() + "not-a-port.txt";
    testing_env::WriteFile(file, "x");
    const std::string fifo = testing_env::ProgramDir() + "not-a-port.fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char *device;
        int code;
        const char *cause;
    } cases[] = {
        {"/nonexistent/ttyUSB9", SioNoDevice, "no such device"},
        {file.c_str(), SioNotSerial, "is not a serial port"},
        {fifo.c_str(), SioNotSerial, "is not a serial port"},
        {"/dev/null", SioNotSerial, "is not a serial port"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device);
        setenv("VITM_COM44", c.device, 1);
        EXPECT_EQ(sio_open(44), c.code);
        EXPECT_NE(sio_ErrorText(44).find(c.cause), std::string::npos) << sio_ErrorText(44);
        EXPECT_NE(sio_ErrorText(44).find(c.device), std::string::npos) << sio_ErrorText(44);
    }
    unsetenv("VITM_COM44");
    EXPECT_EQ(sio_DevicePath(44), "/dev/ttyS43");
    EXPECT_EQ(sio_DevicePath(1), "/dev/ttyS0");

    // Calls on ports that are not open, or do not exist.
    char c = 0;
    EXPECT_EQ(sio_read(45, &c, 1), SioBadPort);
    EXPECT_NE(sio_ErrorText(45).find("COM45 is not open"), std::string::npos);
    EXPECT_EQ(sio_write(45, &c, 1), SioBadPort);
    EXPECT_EQ(sio_open(0), SioBadPort);
    EXPECT_EQ(sio_open(256), SioBadPort);

    // Rate codes: the twenty of the table, nothing else.
    EXPECT_EQ(sio_BaudCode(50), 0);
    EXPECT_EQ(sio_BaudCode(7200), 11);
    EXPECT_EQ(sio_BaudCode(921600), 19);
    EXPECT_EQ(sio_BaudCode(14400), -1);
    PtyPair pty(46);
    ASSERT_EQ(sio_open(46), SioOk);
    EXPECT_EQ(sio_ioctl(46, 20, SioBits8), SioBadParameter);
    EXPECT_NE(sio_ErrorText(46).find("unknown baud rate"), std::string::npos) << sio_ErrorText(46);
    EXPECT_EQ(sio_ioctl(46, 12, 0x40), SioBadParameter);
    sio_close(46);
}

TEST(Sio, NoPermissionSaysSo)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every device";
    PtyPair pty(47);
    ASSERT_EQ(chmod(pty.SlavePath().c_str(), 0), 0);
    EXPECT_EQ(sio_open(47), SioNoPermission);
    EXPECT_NE(sio_ErrorText(47).find("dialout"), std::string::npos) << sio_ErrorText(47);
}

} // namespace
