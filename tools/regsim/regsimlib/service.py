"""The register's service link: firmware upload and raw file receive."""

from __future__ import annotations

from .capture import Capture
from .datafolder import DataFolder
from .faults import FaultScript
from .frames import checks_ok, spoil_checks, with_checks

ACK, NAK, FAILED = 0x06, 0x15, 0x01
CHECK_CMD = bytes((0xE9, 0x03))
CHECK_LEN = 18           # E9 03, the 14 header characters, two check bytes
DATE_MARK = 0x54
DATE_LEN = 9             # 54h, day, month, year, hour, minute, second, two check bytes
FRAME_DROP_SECONDS = 0.3


def fw_answer(code: int) -> bytes:
    """A 3-byte firmware answer [code, XOR, negated sum]."""
    return with_checks(bytes((code,)))


def s2_line(body: bytes) -> str:
    """The S-record line of a received frame body (count, address, data) with its checksum."""
    checksum = (~sum(body)) & 0xFF
    return "S2" + body.hex().upper() + f"{checksum:02X}"


def _bcd(b: int) -> int:
    return (b >> 4) * 10 + (b & 0x0F)


class FirmwareService:
    """Check request, S2 frames and the date frame of a firmware upload.

    Every frame is answered with 06h (taken), 15h (check bytes wrong, send it
    again) or 01h (firmware refused). The upload is written to
    firmware-received.json: header, the S2 lines rebuilt, the date and whether
    the upload ended.
    """

    def __init__(self, data: DataFolder, faults: FaultScript | None = None,
                 capture: Capture | None = None, language: str | None = None):
        self.data = data
        self.faults = faults or FaultScript()
        self.capture = capture or Capture(keep=False)
        self.language = language
        self.buf = bytearray()
        self.last_rx: float | None = None
        self.header: str | None = None
        self.lines: list[str] = []
        self.failed = False

    def deadline(self) -> float | None:
        if not self.buf or self.last_rx is None:
            return None
        return self.last_rx + FRAME_DROP_SECONDS

    def tick(self, now: float) -> bytes:
        d = self.deadline()
        if d is not None and now >= d:
            self.capture.frame(now, "rx", "partial", bytes(self.buf))
            self.capture.event(now, "idle_drop", state="firmware")
            self.buf.clear()
        return b""

    def feed(self, data: bytes, now: float) -> bytes:
        self.tick(now)
        if data:
            self.buf += data
            self.last_rx = now
        out = bytearray()
        while self._step(now, out):
            pass
        return bytes(out)

    def link_reset(self, now: float) -> None:
        self.buf.clear()

    def close(self, now: float) -> None:
        if self.header is not None:
            self._write(complete=False, date=None)

    def _step(self, now: float, out: bytearray) -> bool:
        buf = self.buf
        if not buf:
            return False
        if self.header is None:
            if buf[0] != 0xE9 or (len(buf) >= 2 and buf[1] != 0x03):
                self.capture.frame(now, "rx", "garbage", bytes(buf[:1]))
                del buf[0]
                return True
            if len(buf) < CHECK_LEN:
                return False
            return self._check(now, out, bytes(buf[:CHECK_LEN]))
        if buf[0] == 0xE9 and len(buf) >= CHECK_LEN and buf[1] == 0x03 \
                and checks_ok(bytes(buf[:CHECK_LEN])):
            return self._check(now, out, bytes(buf[:CHECK_LEN]))
        if buf[0] == DATE_MARK and len(buf) >= DATE_LEN and checks_ok(bytes(buf[:DATE_LEN])):
            return self._date(now, out, bytes(buf[:DATE_LEN]))
        length = buf[0] + 2
        if len(buf) < length:
            return False
        return self._s2(now, out, bytes(buf[:length]))

    def _answer(self, now: float, out: bytearray, code: int, where, **extra) -> int:
        """Sends the answer `code` unless the script faults it; returns the code the PC sees."""
        normal = fw_answer(code)
        fault = self.faults.take("firmware", where)
        if fault is None:
            self.capture.frame(now, "tx", "answer", normal, code=f"{code:02X}", **extra)
            out += normal
            return code
        self.capture.event(now, "fault", **fault.describe())
        if fault.kind == "silence":
            return -1
        if fault.kind == "status":
            data = fw_answer(fault.status)
            code = fault.status
        elif fault.kind == "bad_check":
            data = spoil_checks(normal)
        elif fault.kind == "short":
            data = normal[:fault.nbytes if fault.nbytes is not None else 1]
        else:
            data = normal
        self.capture.frame(now, "tx", "answer", data, code=f"{code:02X}", **extra)
        out += data
        return code

    def _check(self, now: float, out: bytearray, frame: bytes) -> bool:
        del self.buf[:CHECK_LEN]
        header = frame[2:16].decode("latin-1")
        self.capture.frame(now, "rx", "fw_check", frame, header=header)
        if not checks_ok(frame):
            self._answer(now, out, NAK, "check")
            return True
        code = ACK
        if self.language is not None and header[3:5] != self.language:
            code = FAILED
        seen = self._answer(now, out, code, "check", header=header)
        if seen == ACK:
            self.header = header
            self.lines = []
            self.failed = False
            self._write(complete=False, date=None)
        return True

    def _s2(self, now: float, out: bytearray, frame: bytes) -> bool:
        del self.buf[:len(frame)]
        k = len(self.lines) + 1
        self.capture.frame(now, "rx", "fw_record", frame, record=k)
        if not checks_ok(frame):
            self._answer(now, out, NAK, k, record=k)
            return True
        seen = self._answer(now, out, ACK, k, record=k)
        if seen in (ACK, FAILED):
            self.lines.append(s2_line(frame[:-2]))
            if seen == FAILED:
                self.failed = True
        return True

    def _date(self, now: float, out: bytearray, frame: bytes) -> bool:
        del self.buf[:DATE_LEN]
        d = [_bcd(b) for b in frame[1:7]]
        date = f"{2000 + d[2]:04d}-{d[1]:02d}-{d[0]:02d}T{d[3]:02d}:{d[4]:02d}:{d[5]:02d}"
        self.capture.frame(now, "rx", "fw_date", frame, date=date)
        seen = self._answer(now, out, ACK, "date")
        if seen == ACK:
            self._write(complete=True, date=date)
            self.capture.event(now, "firmware_done", records=len(self.lines), failed=self.failed)
            self.header = None
        return True

    def _write(self, complete: bool, date: str | None) -> None:
        self.data.write_firmware({"header": self.header, "records": self.lines, "date": date,
                                  "complete": complete, "failed": self.failed})


class RawReceiver:
    """Writes every byte received to raw-received.bin and never answers."""

    def __init__(self, data: DataFolder, capture: Capture | None = None):
        self.capture = capture or Capture(keep=False)
        self.path = data.raw_path()
        self.file = open(self.path, "wb")
        self.total = 0

    def deadline(self) -> float | None:
        return None

    def tick(self, now: float) -> bytes:
        return b""

    def feed(self, data: bytes, now: float) -> bytes:
        if data:
            self.file.write(data)
            self.file.flush()
            self.total += len(data)
            self.capture.frame(now, "rx", "raw", data, total=self.total)
        return b""

    def link_reset(self, now: float) -> None:
        pass

    def close(self, now: float) -> None:
        if self.file:
            self.file.close()
            self.file = None
