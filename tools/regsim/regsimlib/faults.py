"""Fault script: deliberate misbehaviour per file and record, for N occasions."""

from __future__ import annotations

import json
from dataclasses import dataclass

from .personality import STATUS_NAMES

KINDS = ("bad_check", "short", "silence", "status", "eof", "answer")
DIRECTIONS = ("any", "read", "send", "enquiry", "dump", "firmware", "dial")
FIRMWARE_STATUS = {"ack": 0x06, "nak": 0x15, "repeat": 0x15, "upload_failed": 0x01}
NOT_READY = "not_ready"


class FaultError(Exception):
    """A fault script that cannot be read."""


@dataclass
class Fault:
    """One entry of the script; `remaining` counts down (None = every time)."""
    kind: str
    direction: str = "any"
    file: int | None = None
    reset: int | None = None
    record: object = "request"   # "request", a record number from 1, "check", "date" or "any"
    status: object = None        # a byte, or NOT_READY (the key bits with bit 0 set)
    nbytes: int | None = None
    answer: str | None = None
    remaining: int | None = 1
    fired: int = 0

    def describe(self) -> dict:
        d = {"kind": self.kind, "direction": self.direction, "record": self.record}
        if self.file is not None:
            d["file"] = self.file
        if self.reset is not None:
            d["reset"] = self.reset
        if self.status is not None:
            d["status"] = self.status
        if self.answer is not None:
            d["answer"] = self.answer
        return d


def _parse_status(value, direction: str, where: str):
    if value is None:
        raise FaultError(f"{where}: kind 'status' needs 'status'")
    if isinstance(value, int):
        if not 0 <= value <= 255:
            raise FaultError(f"{where}: status {value} outside 0..255")
        return value
    if isinstance(value, str):
        name = value.strip().lower()
        if name == NOT_READY and direction != "firmware":
            return NOT_READY
        table = FIRMWARE_STATUS if direction == "firmware" else STATUS_NAMES
        if name in table:
            return table[name]
        try:
            return int(value, 0) & 0xFF
        except ValueError:
            pass
        names = ", ".join(list(table) + ([] if direction == "firmware" else [NOT_READY]))
        raise FaultError(f"{where}: unknown status {value!r} (use a byte or one of {names})")
    raise FaultError(f"{where}: status {value!r} is neither a byte nor a name")


def _parse_record(value, where: str):
    if value is None or value == 0:
        return "request"
    if isinstance(value, int) and value >= 1:
        return value
    if isinstance(value, str) and value in ("request", "check", "date", "any"):
        return value
    raise FaultError(f"{where}: record {value!r} is not 'request', 'check', 'date',"
                     " 'any' or a record number from 1")


def _parse_entry(i: int, entry) -> Fault:
    where = f"fault {i + 1}"
    if not isinstance(entry, dict):
        raise FaultError(f"{where}: not an object")
    kind = entry.get("kind")
    if kind not in KINDS:
        raise FaultError(f"{where}: kind {kind!r} is not one of {', '.join(KINDS)}")
    direction = entry.get("direction", "any")
    if direction not in DIRECTIONS:
        raise FaultError(f"{where}: direction {direction!r} is not one of {', '.join(DIRECTIONS)}")
    times = entry.get("times", 1)
    if times in ("always", -1):
        remaining = None
    elif isinstance(times, int) and times >= 1:
        remaining = times
    else:
        raise FaultError(f"{where}: times {times!r} is not a count from 1, -1 or 'always'")
    fault = Fault(kind=kind, direction=direction, remaining=remaining,
                  record=_parse_record(entry.get("record", "any" if direction == "dial" else None),
                                       where))
    for key in ("file", "reset"):
        if key in entry:
            value = entry[key]
            if not isinstance(value, int) or not 0 <= value <= 99:
                raise FaultError(f"{where}: {key} {value!r} is not a number 0..99")
            setattr(fault, key, value)
    if kind == "status":
        fault.status = _parse_status(entry.get("status"), direction, where)
    if kind == "short":
        n = entry.get("bytes")
        if n is not None and (not isinstance(n, int) or n < 0):
            raise FaultError(f"{where}: bytes {n!r} is not a count")
        fault.nbytes = n
    if kind == "answer":
        if not isinstance(entry.get("answer"), str):
            raise FaultError(f"{where}: kind 'answer' needs an 'answer' text")
        fault.answer = entry["answer"]
    return fault


class FaultScript:
    """The faults still to fire; each occasion that matches an entry uses it up once."""

    def __init__(self, faults: list[Fault] | None = None):
        self.faults = faults or []

    @classmethod
    def from_json(cls, doc) -> "FaultScript":
        entries = doc.get("faults") if isinstance(doc, dict) else doc
        if not isinstance(entries, list):
            raise FaultError("fault script: expected a list or an object with 'faults'")
        return cls([_parse_entry(i, e) for i, e in enumerate(entries)])

    @classmethod
    def load(cls, path: str | None) -> "FaultScript":
        if not path:
            return cls()
        try:
            with open(path, "r", encoding="utf-8") as f:
                doc = json.load(f)
        except OSError as e:
            raise FaultError(f"cannot read fault script {path}: {e.strerror}") from None
        except json.JSONDecodeError as e:
            raise FaultError(f"fault script {path}: line {e.lineno}: {e.msg}") from None
        return cls.from_json(doc)

    def take(self, direction: str, record, file: int | None = None,
             reset: int | None = None) -> Fault | None:
        """The first live fault for this occasion, used up by one; None when none applies."""
        for fault in self.faults:
            if fault.remaining is not None and fault.remaining <= 0:
                continue
            if fault.direction not in ("any", direction):
                continue
            # Faults without direction never reach the firmware link or the modem dialler.
            if fault.direction == "any" and direction in ("firmware", "dial"):
                continue
            if fault.record != "any" and fault.record != record:
                continue
            if fault.reset is not None:
                if reset != fault.reset:
                    continue
            elif fault.file is not None:
                if reset is not None or file != fault.file:
                    continue
            if fault.remaining is not None:
                fault.remaining -= 1
            fault.fired += 1
            return fault
        return None
