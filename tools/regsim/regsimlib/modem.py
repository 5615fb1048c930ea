"""A Hayes modem in front of the register: AT commands, dialling, the escape
sequence with its guard time, hang-up and the return to data mode.
"""

from __future__ import annotations

from .capture import Capture
from .faults import FaultScript

CR, LF, BS, DEL = 0x0D, 0x0A, 0x08, 0x7F
DEFAULT_SREGS = {0: 0, 2: 43, 3: 13, 4: 10, 5: 8, 12: 50, 86: 0}
# The modem takes the guard time with some slack, as real ones do.
GUARD_SLACK = 0.8
IDENT_TEXT = "REGSIM HAYES MODEM V1.0"


class HayesModem:
    """Command mode until a dial connects; then bytes pass to and from the register
    until the escape character comes three times between two guard-time pauses."""

    def __init__(self, inner, capture: Capture | None = None, faults: FaultScript | None = None,
                 guard_ms: int = 1000, connect_text: str = "CONNECT 9600",
                 escape_ok: bool = True):
        self.inner = inner
        self.capture = capture or Capture(keep=False)
        self.faults = faults or FaultScript()
        self.connect_text = connect_text
        self.escape_ok = escape_ok
        self.default_guard = max(1, round(guard_ms / 20))
        self._defaults()
        self.connected = False
        self.online = False
        self.line = bytearray()
        self.last_rx: float | None = None
        self.escape = bytearray()
        self.escape_time: float | None = None

    def _defaults(self) -> None:
        self.echo = True
        self.sregs = dict(DEFAULT_SREGS)
        self.sregs[12] = self.default_guard

    @property
    def guard(self) -> float:
        return self.sregs.get(12, 50) * 0.02

    @property
    def escape_char(self) -> int | None:
        value = self.sregs.get(2, 43)
        return value if value <= 127 else None

    # -- driving ------------------------------------------------------------
    def deadline(self) -> float | None:
        times = []
        inner = self.inner.deadline()
        if inner is not None:
            times.append(inner)
        if self.escape and self.escape_time is not None:
            wait = self.guard * GUARD_SLACK if len(self.escape) == 3 else self.guard
            times.append(self.escape_time + wait)
        return min(times) if times else None

    def tick(self, now: float) -> bytes:
        out = bytearray()
        if self.escape and self.escape_time is not None:
            if len(self.escape) == 3 and now - self.escape_time >= self.guard * GUARD_SLACK:
                self.capture.frame(now, "rx", "escape", bytes(self.escape))
                self.escape.clear()
                self.online = False
                self.capture.event(now, "modem_escape")
                if self.escape_ok:
                    self._result(out, now, "OK")
            elif len(self.escape) < 3 and now - self.escape_time >= self.guard:
                out += self._to_register(bytes(self.escape), now)
                self.escape.clear()
        inner_out = self.inner.tick(now)
        if self.online:
            out += inner_out
        return bytes(out)

    def feed(self, data: bytes, now: float) -> bytes:
        out = bytearray(self.tick(now))
        chunk = bytearray()
        for b in data:
            silence = None if self.last_rx is None else now - self.last_rx
            self.last_rx = now
            if not self.online:
                self._command_byte(out, now, b)
                continue
            esc = self.escape_char
            quiet_before = silence is None or silence >= self.guard * GUARD_SLACK
            if esc is not None and b == esc and len(self.escape) < 3 and (
                    self.escape or (not chunk and quiet_before)):
                self.escape.append(b)
                self.escape_time = now
                continue
            if self.escape:
                chunk += self.escape
                self.escape.clear()
            chunk.append(b)
        if chunk:
            out += self._to_register(bytes(chunk), now)
        return bytes(out)

    def link_reset(self, now: float) -> None:
        self.inner.link_reset(now)

    def close(self, now: float) -> None:
        self.inner.close(now)

    def _to_register(self, data: bytes, now: float) -> bytes:
        return self.inner.feed(data, now)

    # -- command mode ---------------------------------------------------------
    def _result(self, out: bytearray, now: float, text: str) -> None:
        data = ("\r\n" + text + "\r\n").encode("latin-1")
        self.capture.frame(now, "tx", "modem", data, text=text)
        out += data

    def _command_byte(self, out: bytearray, now: float, b: int) -> None:
        if self.echo:
            out.append(b)
        if b == CR:
            line = bytes(self.line)
            self.line.clear()
            self.capture.frame(now, "rx", "at", line + b"\r", text=line.decode("latin-1"))
            if self.echo:
                self.capture.frame(now, "tx", "echo", line + b"\r")
            self._command_line(out, now, line.decode("latin-1"))
        elif b == LF:
            pass
        elif b in (BS, DEL):
            if self.line:
                self.line.pop()
        elif len(self.line) < 256:
            self.line.append(b)

    def _command_line(self, out: bytearray, now: float, text: str) -> None:
        text = text.strip()
        if not text.upper().startswith("AT"):
            return
        cmds = text[2:]
        info: list[str] = []
        i = 0
        n = len(cmds)

        def number(j: int) -> tuple[int | None, int]:
            k = j
            while k < n and cmds[k].isdigit():
                k += 1
            return (int(cmds[j:k]) if k > j else None), k

        while i < n:
            c = cmds[i].upper()
            i += 1
            if c == " ":
                continue
            if c == "&":
                if i >= n or not cmds[i].isalpha():
                    return self._result(out, now, "ERROR")
                letter = cmds[i].upper()
                _, i = number(i + 1)
                if letter == "F":
                    self._defaults()
                continue
            if c == "S":
                reg, i = number(i)
                if reg is None or i >= n or cmds[i] not in "=?":
                    return self._result(out, now, "ERROR")
                if cmds[i] == "?":
                    info.append(f"{self.sregs.get(reg, 0):03d}")
                    i += 1
                else:
                    value, i = number(i + 1)
                    self.sregs[reg] = (value or 0) & 0xFF
                continue
            if c == "D":
                for t in info:
                    self._result(out, now, t)
                return self._dial(out, now, cmds[i:].strip())
            if c == "O":
                _, i = number(i)
                for t in info:
                    self._result(out, now, t)
                if self.connected:
                    self.online = True
                    self.capture.event(now, "modem_online")
                    return self._result(out, now, self.connect_text)
                return self._result(out, now, "NO CARRIER")
            if c == "H":
                _, i = number(i)
                if self.connected:
                    self.connected = False
                    self.online = False
                    self.capture.event(now, "modem_hangup")
                    self.inner.link_reset(now)
                continue
            if c == "E":
                value, i = number(i)
                self.echo = bool(value)
                continue
            if c == "I":
                value, i = number(i)
                info.append(IDENT_TEXT if value == 3 else "REGSIM")
                continue
            if c == "Z":
                _, i = number(i)
                self._defaults()
                continue
            if c in "XVQLMBCPT":
                _, i = number(i)
                continue
            return self._result(out, now, "ERROR")
        for t in info:
            self._result(out, now, t)
        self._result(out, now, "OK")

    def _dial(self, out: bytearray, now: float, number: str) -> None:
        fault = self.faults.take("dial", "any")
        result = self.connect_text
        if fault:
            self.capture.event(now, "fault", **fault.describe())
            if fault.kind == "silence":
                return
            if fault.kind == "answer":
                result = fault.answer
        self.capture.event(now, "modem_dial", number=number, result=result)
        if result.upper().startswith("CONNECT"):
            self.connected = True
            self.online = True
            self.inner.link_reset(now)
        elif result.upper().startswith("NO CARRIER"):
            self.sregs[86] = 3
        self._result(out, now, result)
