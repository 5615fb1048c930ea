#pragma once

#include "link/ITransferLink.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <string>

class FirmwareFile;
class TPort;

// What the firmware upload shows while it runs: the firmware page in the program, the console
// in linkcli.
class IFirmwareView {
public:
    virtual ~IFirmwareView() = default;
    // The state after "Stav:": UI 558 check, 562 erase, 563 load, 568 done, 569 failed.
    virtual void SetStatus(int stringId) = 0;
    // The progress picture, 0..100; the window also lets pending events through here.
    virtual void SetProgress(int percent) = 0;
    // Time since the load began and the estimate of what is left (negative: none yet).
    virtual void SetTimes(std::int64_t elapsedMs, std::int64_t remainingMs) = 0;
};

enum class FirmwareOutcome {
    Done,    // every frame taken
    Refused, // the register refused the header (01h at the check, UI 559): nothing more sent
    Failed,  // a 01h answer during the load or to the date frame; the rest was still sent
};

// The upload of a firmware file over an open port: the check request, the second of erase,
// every S2 frame and the date frame, each answered [code, XOR, negated sum]. Link faults
// raise EKomError (4, 5, 11, 14, 16) or EPortError; the caller closes the port and reports.
// The port, clock and view belong to the caller.
class FirmwareUpload {
public:
    FirmwareUpload(TPort &port, ITransferClock &clock, IFirmwareView &view);

    FirmwareOutcome Run(const FirmwareFile &file, const std::function<QDateTime()> &now);

    // E9 03, the 14 header bytes and the check bytes.
    static std::string CheckFrame(const std::string &header);
    // Frame bytes of an S2 line followed by the check bytes.
    static std::string DataFrame(const std::string &bytes);
    // 54h and day, month, year - 2000, hour, minute, second, each as two decimal digits read
    // as hex, and the check bytes.
    static std::string DateFrame(const QDateTime &at);
    // done x 100 / lines to the nearest integer, halves to the even neighbour.
    static int Percent(int done, int lines);
    // elapsed x (100 - p) / p; p of 0 gives -1 (no estimate).
    static std::int64_t RemainingMs(std::int64_t elapsedMs, int percent);
    // The information shown after a good upload to the model; 0 for models without one.
    static int SuccessStringId(const std::string &modelName);

private:
    // Sends the frame (three tries on 15h) and gives the accepted code, 06h or 01h.
    int Exchange(const std::string &frame);

    TPort &m_port;
    ITransferClock &m_clock;
    IFirmwareView &m_view;
};
