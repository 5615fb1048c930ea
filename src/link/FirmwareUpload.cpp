/*
 * Runs a firmware upload as a fixed sequence on one port: the header check frame, a one-second
 * timed erase wait, every S2 frame in file order, and then the date frame. Each frame goes through
 * Exchange, which resends only on 15h. The view gets status IDs, progress and times along the way.
 * A 01h answer to the check stops the run, while a 01h answer later only marks it failed.
 */
#include "link/FirmwareUpload.h"

#include "link/FirmwareFile.h"
#include "link/TPort.h"
#include "model/text/EKomError.h"
#include "model/text/RegisterData.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kEraseMs = 1000;
constexpr int kAnswerLength = 3;
constexpr int kTries = 3;
constexpr unsigned char kUploadAck = 0x06;
constexpr unsigned char kNak = 0x15;
constexpr unsigned char kRefused = 0x01;

// Nearest integer of numerator / denominator (both non-negative), halves to the even one.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t q = numerator / denominator;
    const std::int64_t twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && q % 2 != 0))
        return q + 1;
    return q;
}

// Writes the last two decimal digits as hex nibbles: 59 becomes 59h and 7 becomes 07h.
char DecimalAsHex(int value)
{
    return static_cast<char>((value / 10 % 10) * 16 + value % 10);
}

} // namespace

FirmwareUpload::FirmwareUpload(TPort &port, ITransferClock &clock, IFirmwareView &view)
    : m_port(port), m_clock(clock), m_view(view)
{}

std::string FirmwareUpload::CheckFrame(const std::string &header)
{
    return WithChecksums(std::string("\xE9\x03", 2) + header);
}

std::string FirmwareUpload::DataFrame(const std::string &bytes)
{
    return WithChecksums(bytes);
}

std::string FirmwareUpload::DateFrame(const QDateTime &at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    std::string frame = "T";
    for (int value :
         {date.day(), date.month(), date.year() - 2000, time.hour(), time.minute(), time.second()})
        frame += DecimalAsHex(value);
    return WithChecksums(frame);
}

int FirmwareUpload::Percent(int done, int lines)
{
    // No lines counts as complete, which also keeps the division below from meeting zero.
    if (lines <= 0)
        return 100;
    return static_cast<int>(RoundHalfEven(static_cast<std::int64_t>(done) * 100, lines));
}

std::int64_t FirmwareUpload::RemainingMs(std::int64_t elapsedMs, int percent)
{
    if (percent <= 0)
        return -1;
    // Example: 2000 ms at 25 percent leaves 2000 x 75 / 25 = 6000 ms.
    return elapsedMs * (100 - percent) / percent;
}

int FirmwareUpload::SuccessStringId(const std::string &modelName)
{
    static const std::map<std::string, int> ids = {
        {"ECR 904F", 565},       {"ECR 906F", 621},       {"ECR 841F", 655},       {"ECR 512T/512TF", 627},
        {"ECR 514T/514TF", 866}, {"ECR 707T/707TF", 992}, {"ECR 708T/708TF", 993}, {"ECR 702T/702TF", 1066},
        {"KX-2736F", 1007},      {"KX-2736S", 1008},      {"KX-2748F", 1009},
    };
    const auto it = ids.find(modelName);
    return it == ids.end() ? 0 : it->second;
}

int FirmwareUpload::Exchange(const std::string &frame)
{
    for (int attempt = 1;; ++attempt) {
        std::string answer = frame;
        const int result = m_port.WriteRead(answer, kAnswerLength);
        // Write and read faults end the exchange at once. Only a 15h answer is tried again, and a
        // third 15h throws 14.
        if (result == 2)
            throw EKomError(4);
        if (result == 1 || answer.size() < kAnswerLength)
            throw EKomError(5);
        // Only the first three bytes are checked, and anything after them is dropped.
        answer.resize(kAnswerLength);
        if (!CheckFrameChecksums(answer))
            throw EKomError(16);
        const auto code = static_cast<unsigned char>(answer[0]);
        if (code == kUploadAck || code == kRefused)
            return code;
        if (code != kNak)
            throw EKomError(11);
        if (attempt >= kTries)
            throw EKomError(14);
    }
}

FirmwareOutcome FirmwareUpload::Run(const FirmwareFile &file, const std::function<QDateTime()> &now)
{
    m_view.SetStatus(558);
    if (Exchange(CheckFrame(file.Header)) == kRefused)
        return FirmwareOutcome::Refused;

    // The register erases its flash meanwhile; the picture empties over the second.
    m_view.SetStatus(562);
    const std::int64_t eraseStart = m_clock.NowMs();
    for (;;) {
        // Example: at 455 ms the picture shows 100 - 46 = 54, because 45.5 rounds to the even 46.
        const std::int64_t elapsed = m_clock.NowMs() - eraseStart;
        if (elapsed >= kEraseMs)
            break;
        m_view.SetProgress(static_cast<int>(100 - RoundHalfEven(elapsed, 10)));
        m_clock.Sleep(10);
    }
    m_view.SetProgress(0);

    m_view.SetStatus(563);
    const std::int64_t loadStart = m_clock.NowMs();
    m_view.SetTimes(0, -1);
    bool failed = false;
    int progress = 0;
    int done = 0;
    for (const std::string &bytes : file.Frames) {
        // Empty entries are not sent but still count as done lines, so the progress reaches 100 at
        // the last line.
        if (!bytes.empty() && Exchange(DataFrame(bytes)) == kRefused)
            failed = true;
        ++done;
        const int p = Percent(done, file.LineCount());
        // The view hears from the loop only when the rounded percent changes, so it gets at most
        // one update per percent step.
        if (p != progress) {
            const std::int64_t elapsed = m_clock.NowMs() - loadStart;
            m_view.SetTimes(elapsed, RemainingMs(elapsed, p));
            progress = std::clamp(p, 0, 100);
            m_view.SetProgress(progress);
        }
    }

    // The date frame is sent even after a failed frame, and a 01h answer to it also counts as
    // failure.
    if (Exchange(DateFrame(now())) == kRefused)
        failed = true;
    m_view.SetProgress(100);
    m_view.SetStatus(failed ? 569 : 568);
    return failed ? FirmwareOutcome::Failed : FirmwareOutcome::Done;
}
