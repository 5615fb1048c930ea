"""Capture of every frame in both directions and of the simulator's events, as JSON lines."""

from __future__ import annotations

import json

from .frames import hex_spaced


class Capture:
    """Frames and events with their time; written to a file and/or kept in memory.

    A frame line: {"t": seconds since start, "dir": "rx" | "tx", "kind": ..., "hex": "D9 01 85 5D A1", ...}
    An event line: {"t": ..., "event": ..., ...}
    Bytes are the logical bytes of the register link (after FFh undoubling,
    before doubling).
    """

    def __init__(self, path: str | None = None, keep: bool = True, t0: float | None = None):
        self.records: list[dict] = []
        self.keep = keep
        self.t0 = t0
        self._file = open(path, "w", encoding="utf-8", newline="\n") if path else None

    def _emit(self, now: float, record: dict) -> None:
        if self.t0 is None:
            self.t0 = now
        line = {"t": round(now - self.t0, 4)}
        line.update(record)
        if self.keep:
            self.records.append(line)
        if self._file:
            self._file.write(json.dumps(line, ensure_ascii=False) + "\n")
            self._file.flush()

    def frame(self, now: float, direction: str, kind: str, data: bytes, **extra) -> None:
        record = {"dir": direction, "kind": kind, "hex": hex_spaced(data)}
        record.update(extra)
        self._emit(now, record)

    def event(self, now: float, name: str, **extra) -> None:
        record = {"event": name}
        record.update(extra)
        self._emit(now, record)

    def frames(self, direction: str | None = None, kind: str | None = None) -> list[dict]:
        return [r for r in self.records if "dir" in r
                and (direction is None or r["dir"] == direction)
                and (kind is None or r["kind"] == kind)]

    def events(self, name: str | None = None) -> list[dict]:
        return [r for r in self.records if "event" in r and (name is None or r["event"] == name)]

    def close(self) -> None:
        if self._file:
            self._file.close()
            self._file = None
