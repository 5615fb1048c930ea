"""The register's side of the link protocol: enquiry, read and send requests,
resets, online requests and the memory dump.

Frames: a request is [command, IRC, file byte, XOR, negated sum]; an answer is
[b0, b1, XOR, negated sum]; a record image ends with its own two check bytes;
FF FF 00 02 ends a file in both directions.
"""

from __future__ import annotations

from .capture import Capture
from .datafolder import DataError, DataFolder
from .faults import NOT_READY, Fault, FaultScript
from .frames import (EOF_FRAME, answer, checks_ok, decode_file_byte, spoil_checks,
                     with_checks)
from .personality import (ACK, IRC_NO_ANSWER, NOT_READY_BIT, REPEAT, Personality)

# The register forgets a broken exchange after this much silence.
IDLE_DROP_SECONDS = 0.3

RESET_FIRST = 0x45
RESET_LAST = 0x45 + 18
DUMP_FILE_BYTE = 0x59
PLU_FULL_FILE_BYTE = 0x61
IRC_END_MARKER_FILES = (3, 65, 74, 75)


def _bcd_value(data: bytes) -> int | None:
    digits = data.hex()
    return int(digits) if digits.isdigit() else None


class RegisterMachine:
    """Byte state machine of the register: feed(bytes, now) and tick(now) give the bytes to send."""

    def __init__(self, personality: Personality, data: DataFolder,
                 faults: FaultScript | None = None, capture: Capture | None = None,
                 dump_size: int = 3000, apply_resets: bool = False, warn=None):
        self.p = personality
        self.data = data
        self.faults = faults or FaultScript()
        self.capture = capture or Capture(keep=False)
        self.dump_size = dump_size
        self.apply_resets = apply_resets
        self.warn = warn or (lambda text: None)
        self.state = "idle"          # idle | read | send
        self.buf = bytearray()
        self.garbage = bytearray()
        self.last_activity: float | None = None
        # read exchange
        self.file: int | None = None
        self.records: list[bytes] = []
        self.index = 0
        # send exchange
        self.record_size = 0
        self.received: list[bytes] = []
        self.send_mode = ""
        # last request record of file 67
        self.online_plu: int | None = None
        self.online_table: int | None = None

    # -- driving ------------------------------------------------------------
    def deadline(self) -> float | None:
        if self.last_activity is None or (self.state == "idle" and not self.buf):
            return None
        return self.last_activity + IDLE_DROP_SECONDS

    def tick(self, now: float) -> bytes:
        d = self.deadline()
        if d is not None and now >= d:
            self._drop(now, "idle_drop")
        return b""

    def feed(self, data: bytes, now: float) -> bytes:
        self.tick(now)
        out = bytearray()
        if data:
            self.buf += data
            self.last_activity = now
        while self._step(now, out):
            pass
        return bytes(out)

    def link_reset(self, now: float) -> None:
        """The connection ended or a new one began: the exchange is over."""
        if self.state != "idle" or self.buf:
            self._drop(now, "link_reset")

    def close(self, now: float) -> None:
        self.link_reset(now)

    # -- helpers ------------------------------------------------------------
    def _tx(self, out: bytearray, now: float, kind: str, data: bytes, **extra) -> None:
        self.capture.frame(now, "tx", kind, data, **extra)
        out += data
        self.last_activity = now

    def _flush_garbage(self, now: float) -> None:
        if self.garbage:
            self.capture.frame(now, "rx", "garbage", bytes(self.garbage))
            self.garbage.clear()

    def _drop(self, now: float, why: str) -> None:
        self._flush_garbage(now)
        if self.buf:
            self.capture.frame(now, "rx", "partial", bytes(self.buf))
        self.capture.event(now, why, state=self.state)
        self._commit(now)
        self.buf.clear()
        self._to_idle()

    def _to_idle(self) -> None:
        self.state = "idle"
        self.file = None
        self.records = []
        self.index = 0

    def _fault_event(self, now: float, fault: Fault) -> None:
        self.capture.event(now, "fault", **fault.describe())

    def _status_answer(self, cmd: int, status) -> bytes:
        if status == NOT_READY:
            return answer(cmd, self.p.key_bits | NOT_READY_BIT)
        return answer(cmd, status)

    def _faulted(self, out, now, fault: Fault, normal: bytes, cmd: int, kind: str,
                 short_default: int, **extra) -> bool:
        """Sends the faulted variant of `normal`; True when the exchange goes on as usual."""
        self._fault_event(now, fault)
        if fault.kind == "silence":
            return False
        if fault.kind == "status":
            self._tx(out, now, kind, self._status_answer(cmd, fault.status), **extra)
            return fault.status == ACK
        if fault.kind == "eof":
            self._tx(out, now, "eof", EOF_FRAME, **extra)
            return False
        if fault.kind == "short":
            n = fault.nbytes if fault.nbytes is not None else short_default
            self._tx(out, now, kind, normal[:min(n, len(normal) - 1)], short=True, **extra)
            return False
        if fault.kind == "bad_check":
            self._tx(out, now, kind, spoil_checks(normal), bad_check=True, **extra)
            return True
        self._tx(out, now, kind, normal, **extra)
        return True

    # -- state steps --------------------------------------------------------
    def _step(self, now: float, out: bytearray) -> bool:
        if self.state == "read":
            return self._step_read(now, out)
        if self.state == "send":
            return self._step_send(now, out)
        return self._step_idle(now, out)

    def _accepted_commands(self) -> tuple[int, ...]:
        return (self.p.enq_code, self.p.drq_code, self.p.dtx_code, 0xD9)

    def _step_idle(self, now: float, out: bytearray) -> bool:
        accepted = self._accepted_commands()
        buf = self.buf
        i, n = 0, len(buf)
        frame = None
        while True:
            while i < n and buf[i] not in accepted:
                i += 1
            if n - i < 5:
                break
            candidate = bytes(buf[i:i + 5])
            cmd, fb = candidate[0], candidate[2]
            known = cmd != 0xD9 or fb == DUMP_FILE_BYTE or self.p.drq_code == 0xD9
            if checks_ok(candidate) and known:
                frame = candidate
                break
            i += 1
        if i:
            self.garbage += buf[:i]
            del buf[:i]
        if frame is None:
            self._flush_garbage(now)
            return False
        cmd, irc, fb = frame[0], frame[1], frame[2]
        self._flush_garbage(now)
        del self.buf[:5]
        self.capture.frame(now, "rx", "request", frame, cmd=f"{cmd:02X}", irc=irc,
                           file_byte=f"{fb:02X}")
        self._request(now, out, cmd, irc, fb)
        return True

    def _request(self, now: float, out: bytearray, cmd: int, irc: int, fb: int) -> None:
        if self.p.irc and irc not in (0, self.p.irc):
            # No register with that number answers in the IRC net.
            self.capture.event(now, "irc_mismatch", irc=irc, own_irc=self.p.irc)
            self._tx(out, now, "answer", answer(cmd, IRC_NO_ANSWER))
            return
        if cmd == self.p.enq_code:
            self._enquiry(now, out, fb)
        elif fb == DUMP_FILE_BYTE and cmd in (0xD9, self.p.drq_code):
            self._dump(now, out, cmd)
        elif cmd == self.p.drq_code:
            self._read_request(now, out, fb)
        elif cmd == self.p.dtx_code:
            self._send_request(now, out, fb)

    def _enquiry(self, now: float, out: bytearray, fb: int) -> None:
        number = decode_file_byte(fb)
        normal = answer(self.p.model_code, self.p.firmware)
        fault = self.faults.take("enquiry", "request", file=number)
        if fault:
            self._faulted(out, now, fault, normal, self.p.enq_code, "answer", 2, file=number)
        else:
            self._tx(out, now, "answer", normal, file=number)

    def _dump(self, now: float, out: bytearray, cmd: int) -> None:
        image = self.data.memory_image(self.dump_size)
        normal = answer(cmd, ACK)
        fault = self.faults.take("dump", "request")
        if fault is None:
            self._tx(out, now, "answer", normal)
            self._tx(out, now, "dump", image)
        elif fault.kind == "short":
            self._fault_event(now, fault)
            self._tx(out, now, "answer", normal)
            n = fault.nbytes if fault.nbytes is not None else len(image) // 2
            self._tx(out, now, "dump", image[:n], short=True)
        elif self._faulted(out, now, fault, normal, cmd, "answer", 2):
            self._tx(out, now, "dump", image)
        self._to_idle()

    def _file_records(self, number: int, size: int) -> list[bytes]:
        if number in (87, 88):
            return self.data.journal_records(number, size)
        if number == 90 and self.online_plu is not None:
            return [self.data.plu_answer(self.online_plu, size)]
        if number == 91 and self.online_table is not None:
            return self.data.table_items(self.online_table)
        return self.data.records(number)

    def _read_request(self, now: float, out: bytearray, fb: int) -> None:
        drq = self.p.drq_code
        if RESET_FIRST <= fb <= RESET_LAST:
            # Nothing to read behind a reset number.
            self._tx(out, now, "eof", EOF_FRAME, reset=fb - RESET_FIRST)
            return
        number = decode_file_byte(fb)
        size = self.p.model.record_size(number) if number else None
        records: list[bytes] | None = None
        if size is not None:
            try:
                records = self._file_records(number, size)
            except DataError as e:
                self.warn(str(e))
                self.capture.event(now, "data_error", file=number, text=str(e))
        if records is None:
            # A file the model does not have, or a damaged one: not ready.
            self.capture.event(now, "unknown_file", file=number, file_byte=f"{fb:02X}")
            self._tx(out, now, "answer", answer(drq, self.p.key_bits | NOT_READY_BIT), file=number)
            return
        for i, rec in enumerate(records, 1):
            if len(rec) != size - 2:
                text = (f"file {number}, record {i}: {len(rec)} bytes, the model's records"
                        f" have {size - 2} before the check bytes")
                self.warn(text)
                self.capture.event(now, "data_warning", file=number, record=i, text=text)
        if self.p.irc and number in IRC_END_MARKER_FILES and records:
            records = records + [b"\x30" * (size - 2)]
        normal = answer(drq, self.p.key_bits) if records else EOF_FRAME
        kind = "answer" if records else "eof"
        fault = self.faults.take("read", "request", file=number)
        if fault:
            if not self._faulted(out, now, fault, normal, drq, kind, 2, file=number):
                return
        else:
            self._tx(out, now, kind, normal, file=number)
        if not records:
            return
        self.state = "read"
        self.file = number
        self.records = records
        self.index = 0
        self._send_record(now, out)

    def _send_record(self, now: float, out: bytearray) -> None:
        k = self.index + 1
        image = with_checks(self.records[self.index])
        fault = self.faults.take("read", k, file=self.file)
        if fault:
            if fault.kind == "short":
                self._fault_event(now, fault)
                n = fault.nbytes if fault.nbytes is not None else len(image) // 2
                self._tx(out, now, "record", image[:n], file=self.file, record=k, short=True)
                self._to_idle()
                return
            if not self._faulted(out, now, fault, image, self.p.drq_code, "record", 0,
                                 file=self.file, record=k) and fault.kind == "eof":
                self._to_idle()
            return
        self._tx(out, now, "record", image, file=self.file, record=k)

    def _step_read(self, now: float, out: bytearray) -> bool:
        if len(self.buf) < 4:
            return False
        frame = bytes(self.buf[:4])
        drq = self.p.drq_code
        if frame == EOF_FRAME:
            del self.buf[:4]
            self.capture.frame(now, "rx", "eof", frame, file=self.file)
            self.capture.event(now, "read_end", file=self.file, sent=self.index + 1, by="pc")
            self._to_idle()
            return True
        if checks_ok(frame) and frame[0] == drq and frame[1] in (ACK, REPEAT):
            del self.buf[:4]
            kind = "ack" if frame[1] == ACK else "repeat"
            self.capture.frame(now, "rx", kind, frame, file=self.file, record=self.index + 1)
            if frame[1] == ACK:
                self.index += 1
                if self.index >= len(self.records):
                    self._tx(out, now, "eof", EOF_FRAME, file=self.file)
                    self.capture.event(now, "read_end", file=self.file, sent=self.index,
                                       by="register")
                    self._to_idle()
                    return True
            self._send_record(now, out)
            return True
        # Not an answer to a record: the register gives up and reads it as a new request.
        self.capture.event(now, "unexpected", state="read", file=self.file)
        self._to_idle()
        return True

    def _send_request(self, now: float, out: bytearray, fb: int) -> None:
        dtx = self.p.dtx_code
        if RESET_FIRST <= fb <= RESET_LAST:
            self._reset(now, out, fb - RESET_FIRST)
            return
        if fb == PLU_FULL_FILE_BYTE:
            number, mode = 3, "full"
        else:
            number = decode_file_byte(fb)
            mode = "update" if fb == 0x03 else ""
        size = self.p.model.record_size(number) if number else None
        if size is None:
            self.capture.event(now, "unknown_file", file=number, file_byte=f"{fb:02X}")
            self._tx(out, now, "answer", answer(dtx, self.p.key_bits | NOT_READY_BIT), file=number)
            return
        normal = answer(dtx, self.p.key_bits)
        fault = self.faults.take("send", "request", file=number)
        if fault:
            if not self._faulted(out, now, fault, normal, dtx, "answer", 2, file=number):
                return
        else:
            self._tx(out, now, "answer", normal, file=number)
        self.state = "send"
        self.file = number
        self.record_size = size
        self.received = []
        self.send_mode = mode

    def _reset(self, now: float, out: bytearray, k: int) -> None:
        fault = self.faults.take("send", "request", reset=k)
        done = True
        if fault:
            done = fault.kind in ("bad_check", "short", "eof")
            self._faulted(out, now, fault, EOF_FRAME, self.p.dtx_code, "eof", 2, reset=k)
        else:
            self._tx(out, now, "eof", EOF_FRAME, reset=k)
        if not done:
            return
        cleared = self.data.apply_reset(k) if self.apply_resets else []
        self.data.log_reset(k, f"reset {k}")
        self.capture.event(now, "reset", reset=k, cleared=cleared)

    def _step_send(self, now: float, out: bytearray) -> bool:
        if len(self.buf) >= 4 and bytes(self.buf[:4]) == EOF_FRAME:
            del self.buf[:4]
            self.capture.frame(now, "rx", "eof", EOF_FRAME, file=self.file)
            self._commit(now)
            self._to_idle()
            return True
        if len(self.buf) < self.record_size:
            return False
        image = bytes(self.buf[:self.record_size])
        del self.buf[:self.record_size]
        k = len(self.received) + 1
        good = checks_ok(image)
        self.capture.frame(now, "rx", "record", image, file=self.file, record=k,
                           **({} if good else {"bad_check": True}))
        dtx = self.p.dtx_code
        fault = self.faults.take("send", k, file=self.file)
        if fault is None:
            if good:
                self._store(now, image)
                self._tx(out, now, "ack", answer(dtx, ACK), file=self.file, record=k)
            else:
                self._tx(out, now, "repeat", answer(dtx, REPEAT), file=self.file, record=k)
            return True
        acked = self._faulted(out, now, fault, answer(dtx, ACK), dtx, "answer", 2,
                              file=self.file, record=k)
        if acked and good:
            self._store(now, image)
        if fault.kind in ("short", "eof"):
            self._commit(now)
            self._to_idle()
        return True

    def _store(self, now: float, image: bytes) -> None:
        record = image[:-2]
        self.received.append(record)
        if self.file == 67 and len(record) >= 11:
            plu = _bcd_value(record[2:9])
            table = _bcd_value(record[9:11])
            if plu:
                self.online_plu, self.online_table = plu, None
            else:
                self.online_plu, self.online_table = None, table
            self.capture.event(now, "online_request", plu=self.online_plu, table=self.online_table)

    def _commit(self, now: float) -> None:
        if self.state != "send" or not self.received:
            return
        try:
            self.data.merge_records(self.file, self.received)
            self.capture.event(now, "stored", file=self.file, records=len(self.received),
                               **({"mode": self.send_mode} if self.send_mode else {}))
        except (OSError, DataError) as e:
            self.warn(f"cannot store file {self.file}: {e}")
            self.capture.event(now, "store_error", file=self.file, text=str(e))
        self.received = []
