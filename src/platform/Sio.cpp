#include "platform/Sio.h"

#include "platform/SerialDevices.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct PortState {
    int fd = -1;
    int readTotalMs = 0;
    int readIntervalMs = 0;
    int writeTotalMs = 0;
    // What came beyond the bytes a read asked for, kept for the next read: a record read as
    // its head and then the rest costs one wait and one system call instead of one each.
    std::string pending;
    std::string path;
    std::string lastError;
    std::string notice;
};

constexpr int kMaxPort = 255;
std::array<PortState, kMaxPort + 1> g_ports;

struct RateEntry {
    int baud;
    speed_t speed; // 0 where the terminal interface has no constant
};

// Index = rate code.
constexpr RateEntry kRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {300, B300},     {600, B600},       {1200, B1200},     {1800, B1800},     {2400, B2400},
    {4800, B4800},   {7200, 0},         {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};
constexpr int kRateCount = static_cast<int>(sizeof kRates / sizeof kRates[0]);

// A rate without a terminal constant goes through the kernel's free-rate interface. The
// structure is the kernel's own, which glibc does not declare beside struct termios.
#if defined(__linux__) &&                                                                                    \
    (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__))
struct KernelTermios2 {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
constexpr unsigned long kGetTermios2 = _IOR('T', 0x2A, KernelTermios2);
constexpr unsigned long kSetTermios2 = _IOW('T', 0x2B, KernelTermios2);
constexpr tcflag_t kFreeRate = 0x00001000;

bool SetFreeRate(int fd, int baud)
{
    KernelTermios2 t{};
    if (ioctl(fd, kGetTermios2, &t) != 0)
        return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << 16));
    t.c_cflag |= kFreeRate | (kFreeRate << 16);
    t.c_ispeed = t.c_ospeed = static_cast<speed_t>(baud);
    return ioctl(fd, kSetTermios2, &t) == 0;
}
#else
bool SetFreeRate(int, int)
{
    errno = ENOTSUP;
    return false;
}
#endif

// The bits of a character's frame: size, stop bits, parity.
constexpr tcflag_t kFrameBits = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR;

// Devices already told about in a notice; each one is told once a run.
std::set<std::string> g_noticed;

void NoteOnce(PortState &p, std::string text)
{
    if (g_noticed.insert(p.path).second)
        p.notice = std::move(text);
}

// "8O1" and the like.
std::string FrameName(tcflag_t cflag)
{
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    int bits = 8;
    for (int i = 0; i < 4; ++i)
        if ((cflag & CSIZE) == kSizes[i])
            bits = 5 + i;
    char parity = 'N';
    if (cflag & PARENB) {
        if (cflag & CMSPAR)
            parity = (cflag & PARODD) ? 'M' : 'S';
        else
            parity = (cflag & PARODD) ? 'O' : 'E';
    }
    return std::to_string(bits) + parity + ((cflag & CSTOPB) ? "2" : "1");
}

// Unix 98 pseudo-terminal slaves have the majors 136..143.
bool IsPseudoTerminal(int fd)
{
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned int m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

std::string PortName(int port)
{
    return "COM" + std::to_string(port);
}

int Fail(int port, int code, std::string text)
{
    g_ports[static_cast<size_t>(port)].lastError = std::move(text);
    return code;
}

// A failed system call on an open port.
int FailErrno(int port, const char *what, int err)
{
    const PortState &p = g_ports[static_cast<size_t>(port)];
    if (err == EIO || err == ENODEV || err == ENXIO)
        return Fail(port, SioNoDevice,
                    p.path + ": the device stopped answering (" + what + ": " + std::strerror(err) +
                        "); is the adapter still plugged in?");
    return Fail(port, SioSystemError, p.path + ": " + what + ": " + std::strerror(err));
}

bool ValidPort(int port)
{
    return port >= 1 && port <= kMaxPort;
}

// The open port's state, or nullptr with the failure recorded in code.
PortState *OpenPort(int port, int &code)
{
    if (!ValidPort(port)) {
        code = SioBadPort;
        return nullptr;
    }
    PortState &p = g_ports[static_cast<size_t>(port)];
    if (p.fd < 0) {
        code = Fail(port, SioBadPort, PortName(port) + " is not open");
        return nullptr;
    }
    p.lastError.clear();
    code = SioOk;
    return &p;
}

int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Devices without modem lines refuse the modem-line requests; that is no failure.
bool NoModemLines(int err)
{
    return err == ENOTTY || err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP;
}

int SetModemLines(int port, int set, int clear)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (set && ioctl(p->fd, TIOCMBIS, &set) != 0 && !NoModemLines(errno))
        return FailErrno(port, "setting modem lines", errno);
    if (clear && ioctl(p->fd, TIOCMBIC, &clear) != 0 && !NoModemLines(errno))
        return FailErrno(port, "clearing modem lines", errno);
    return SioOk;
}

// Lets what is still queued go out for a while, so that closing never hangs on a line
// whose handshake holds the output back.
void DrainBriefly(int fd)
{
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    int queued = 0;
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline)
        usleep(10000);
    if (queued > 0)
        tcflush(fd, TCOFLUSH);
}

} // namespace

int sio_BaudCode(int baudRate)
{
    for (int i = 0; i < kRateCount; ++i)
        if (kRates[i].baud == baudRate)
            return i;
    return -1;
}

int sio_BaudOfCode(int code)
{
    return code >= 0 && code < kRateCount ? kRates[code].baud : -1;
}

bool sio_ModeFlags(int mode, unsigned int &flags)
{
    if (mode < 0 || (mode & ~0x3F) != 0)
        return false;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    flags = kSizes[mode & 0x03];
    if (mode & SioStop2)
        flags |= CSTOPB;
    switch (mode & 0x38) {
    case SioParityNone:
        break;
    case SioParityOdd:
        flags |= PARENB | PARODD;
        break;
    case SioParityEven:
        flags |= PARENB;
        break;
    case SioParityMark:
        flags |= PARENB | CMSPAR | PARODD;
        break;
    case SioParitySpace:
        flags |= PARENB | CMSPAR;
        break;
    default:
        return false;
    }
    return true;
}

std::string sio_DevicePath(int port)
{
    return SerialDevices::DeviceOfCom(port).Native();
}

int sio_open(int port)
{
    if (!ValidPort(port))
        return SioBadPort;
    PortState &p = g_ports[static_cast<size_t>(port)];
    if (p.fd >= 0)
        return Fail(port, SioBusy, PortName(port) + " is already open in this program");
    p = PortState{};
    p.path = sio_DevicePath(port);

    // A device that refuses this user is not opened: the open would fail alike, and tests
    // running as root make a device refuse the user this way.
    const int fd = SerialDevices::MayOpen(Path(p.path))
                       ? ::open(p.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)
                       : (errno = EACCES, -1);
    if (fd < 0) {
        const int err = errno;
        switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return Fail(port, SioNoDevice, p.path + ": no such device (" + PortName(port) + ")");
        case EACCES:
        case EPERM:
            return Fail(port, SioNoPermission,
                        p.path + ": permission denied; the user is not in the dialout group");
        case EBUSY:
            return Fail(port, SioBusy, p.path + " is in use by another program");
        default:
            return Fail(port, SioSystemError, p.path + ": " + std::strerror(err));
        }
    }
    auto fail = [&](int code, std::string text) {
        ::close(fd);
        return Fail(port, code, std::move(text));
    };
    if (!isatty(fd))
        return fail(SioNotSerial, p.path + " is not a serial port");
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? SioBusy : SioSystemError,
                    errno == EWOULDBLOCK ? p.path + " is in use by another program"
                                         : p.path + ": lock: " + std::strerror(errno));
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        const int err = errno;
        return fail(err == EIO ? SioNoDevice : SioSystemError,
                    err == EIO ? p.path + ": no serial hardware behind this device"
                               : p.path + ": " + std::strerror(err));
    }
    // Raw bytes both ways; the receiver is on and the modem lines do not gate reading.
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        return fail(SioSystemError, p.path + ": " + std::strerror(errno));
    ioctl(fd, TIOCEXCL);
    p.fd = fd;
    return SioOk;
}

int sio_close(int port)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    DrainBriefly(p->fd);
    ioctl(p->fd, TIOCNXCL);
    flock(p->fd, LOCK_UN);
    ::close(p->fd);
    p->fd = -1;
    p->pending.clear();
    return SioOk;
}

int sio_ioctl(int port, int baudCode, int mode)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    p->notice.clear();
    if (baudCode < 0 || baudCode >= kRateCount)
        return Fail(port, SioBadParameter, "unknown baud rate code " + std::to_string(baudCode));
    tcflag_t flags = 0;
    if (!sio_ModeFlags(mode, flags))
        return Fail(port, SioBadParameter, "unknown line mode " + std::to_string(mode));
    termios t{};
    if (tcgetattr(p->fd, &t) != 0)
        return FailErrno(port, "reading the line settings", errno);
    t.c_cflag &= ~kFrameBits;
    t.c_cflag |= flags;
    const RateEntry &rate = kRates[baudCode];
    const speed_t speed = rate.speed ? rate.speed : B9600;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // Some devices cannot hold every frame bit (a pseudo-terminal keeps no parity, some USB
    // modem-class adapters neither), and Linux refuses a request whose only change is one the
    // device cannot make. What the device took is read back: the line works when the speed
    // and the character size are right; the rest is told once in the port's notice.
    const bool pseudo = IsPseudoTerminal(p->fd);
    auto speedAndSizeRight = [&](const termios &got) {
        return (!rate.speed || cfgetospeed(&got) == rate.speed) &&
               (pseudo || (got.c_cflag & CSIZE) == (flags & CSIZE));
    };
    int setError = 0;
    if (tcsetattr(p->fd, TCSANOW, &t) != 0) {
        setError = errno;
        if (setError != EINVAL)
            return FailErrno(port, "setting the line", setError);
    }
    termios got{};
    if (tcgetattr(p->fd, &got) != 0)
        return FailErrno(port, "reading the line settings", errno);
    if (setError && !speedAndSizeRight(got)) {
        // Asked again for the speed and the size alone, the device's other frame bits kept.
        termios again = got;
        again.c_cflag = (got.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | (flags & CSIZE);
        cfsetispeed(&again, speed);
        cfsetospeed(&again, speed);
        if (tcsetattr(p->fd, TCSANOW, &again) != 0 || tcgetattr(p->fd, &got) != 0)
            return FailErrno(port, "setting the line", errno);
    }
    if (rate.speed && cfgetospeed(&got) != rate.speed)
        return Fail(port, SioBadParameter,
                    p->path + ": the device does not take " + std::to_string(rate.baud) + " baud");
    if (!speedAndSizeRight(got))
        return Fail(port, SioBadParameter,
                    p->path + ": the device does not take " + std::to_string(5 + (mode & 0x03)) + " data bits");
    if (!rate.speed && !SetFreeRate(p->fd, rate.baud))
        return Fail(port, SioBadParameter,
                    p->path + ": the device does not take " + std::to_string(rate.baud) + " baud (" +
                        std::strerror(errno) + ")");
    if ((got.c_cflag & kFrameBits) != (flags & kFrameBits))
        NoteOnce(*p, p->path + ": the device keeps the frame " + FrameName(got.c_cflag) + " instead of " +
                         FrameName(flags) + (pseudo ? " (a pseudo-terminal carries whole bytes)" : ""));
    return SioOk;
}

int sio_flowctrl(int port, int mode)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (mode < 0 || (mode & ~0x0F) != 0)
        return Fail(port, SioBadParameter, "unknown flow-control mode " + std::to_string(mode));
    termios t{};
    if (tcgetattr(p->fd, &t) != 0)
        return FailErrno(port, "reading the line settings", errno);
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (mode & (SioFlowCts | SioFlowRts))
        t.c_cflag |= CRTSCTS;
    if (mode & SioFlowXonOut)
        t.c_iflag |= IXON;
    if (mode & SioFlowXonIn)
        t.c_iflag |= IXOFF;
    if (tcsetattr(p->fd, TCSANOW, &t) != 0)
        return FailErrno(port, "setting flow control", errno);
    return SioOk;
}

int sio_RTS(int port, int state)
{
    return state ? SetModemLines(port, TIOCM_RTS, 0) : SetModemLines(port, 0, TIOCM_RTS);
}

int sio_lctrl(int port, int mode)
{
    const int set = ((mode & 1) ? TIOCM_DTR : 0) | ((mode & 2) ? TIOCM_RTS : 0);
    const int clear = ((mode & 1) ? 0 : TIOCM_DTR) | ((mode & 2) ? 0 : TIOCM_RTS);
    return SetModemLines(port, set, clear);
}

int sio_flush(int port, int func)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    static constexpr int kQueues[] = {TCIFLUSH, TCOFLUSH, TCIOFLUSH};
    if (func < 0 || func > 2)
        return Fail(port, SioBadParameter, "unknown flush function " + std::to_string(func));
    if (tcflush(p->fd, kQueues[func]) != 0)
        return FailErrno(port, "flush", errno);
    if (func != 1)
        p->pending.clear();
    return SioOk;
}

int sio_SetWriteTimeouts(int port, int totalMs)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (totalMs < 0)
        return Fail(port, SioBadParameter, "negative write time-out");
    p->writeTotalMs = totalMs;
    return SioOk;
}

int sio_SetReadTimeouts(int port, int totalMs, int intervalMs)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (totalMs < 0 || intervalMs < 0)
        return Fail(port, SioBadParameter, "negative read time-out");
    p->readTotalMs = totalMs;
    p->readIntervalMs = intervalMs;
    return SioOk;
}

int sio_write(int port, const char *buffer, int length)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (length < 0 || (length > 0 && !buffer))
        return Fail(port, SioBadParameter, "bad write buffer");
    const auto deadline = Clock::now() + std::chrono::milliseconds(p->writeTotalMs);
    int done = 0;
    while (done < length) {
        const ssize_t n = ::write(p->fd, buffer + done, static_cast<size_t>(length - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return FailErrno(port, "write", errno);
        const int left = MsLeft(deadline);
        pollfd pfd{p->fd, POLLOUT, 0};
        if (left == 0 || (poll(&pfd, 1, left) == 0 && MsLeft(deadline) == 0))
            return Fail(port, SioWriteTimeout,
                        p->path + ": write time-out, " + std::to_string(done) + " of " +
                            std::to_string(length) + " bytes sent in " + std::to_string(p->writeTotalMs) +
                            " ms");
    }
    return length;
}

int sio_read(int port, char *buffer, int length)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    if (length < 0 || (length > 0 && !buffer))
        return Fail(port, SioBadParameter, "bad read buffer");
    int got = static_cast<int>(std::min(p->pending.size(), static_cast<size_t>(length)));
    if (got > 0) {
        std::memcpy(buffer, p->pending.data(), static_cast<size_t>(got));
        p->pending.erase(0, static_cast<size_t>(got));
        if (got == length)
            return got;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(p->readTotalMs);
    Clock::time_point lastByte = got > 0 ? Clock::now() : Clock::time_point{};
    // Wait first, then read: an answer comes after its request, so a read tried before the
    // wait would mostly find nothing and cost a system call per answer.
    while (got < length) {
        int wait = MsLeft(deadline);
        if (got > 0 && p->readIntervalMs > 0)
            wait = std::min(wait, MsLeft(lastByte + std::chrono::milliseconds(p->readIntervalMs)));
        pollfd pfd{p->fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return got > 0 ? got : FailErrno(port, "poll", errno);
        }
        if (ready == 0)
            break;
        // A short request reads what is there, so that the rest of a record that came with
        // its head is already at hand for the next read.
        char ahead[4096];
        const size_t want = static_cast<size_t>(length - got);
        const bool direct = want >= sizeof ahead;
        const ssize_t n = ::read(p->fd, direct ? buffer + got : ahead, direct ? want : sizeof ahead);
        if (n > 0) {
            const size_t take = std::min(static_cast<size_t>(n), want);
            if (!direct) {
                std::memcpy(buffer + got, ahead, take);
                p->pending.append(ahead + take, static_cast<size_t>(n) - take);
            }
            got += static_cast<int>(take);
            lastByte = Clock::now();
            continue;
        }
        // Readiness without bytes (a signal, another reader): wait again for what is left.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // End of file: the other side of the device hung up. What came counts first.
        if (got > 0)
            return got;
        return n == 0 ? Fail(port, SioNoDevice, p->path + ": the device hung up") : FailErrno(port, "read", errno);
    }
    return got;
}

int sio_iqueue(int port)
{
    int code = SioOk;
    PortState *p = OpenPort(port, code);
    if (!p)
        return code;
    int queued = 0;
    if (ioctl(p->fd, TIOCINQ, &queued) != 0)
        queued = 0; // the next read finds out what is wrong
    return static_cast<int>(p->pending.size()) + queued;
}

int sio_handle(int port)
{
    return ValidPort(port) ? g_ports[static_cast<size_t>(port)].fd : -1;
}

std::string sio_Notice(int port)
{
    return ValidPort(port) ? g_ports[static_cast<size_t>(port)].notice : std::string();
}

std::string sio_ErrorText(int port)
{
    if (!ValidPort(port))
        return "COM port number " + std::to_string(port) + " outside 1.." + std::to_string(kMaxPort);
    return g_ports[static_cast<size_t>(port)].lastError;
}

} // namespace platform
