"""The register's memory: a folder of register files, one record image per line in hex.

Files (numbers as two digits, "3.hex" is read too):
  NN.hex            records of register file NN without their two check bytes
  journal.hex       electronic journal, one journal record per line, oldest first;
                    an optional "N:" before a line gives it line number N
  91-T.hex          items of open table T (file 91 after a table-detail request)
  memory.bin        the bytes of a memory dump
Written by the simulator:
  NN.hex            after records of file NN were received (merged by record number)
  resets.log        one line per reset request
  firmware-received.json, raw-received.bin
"""

from __future__ import annotations

import json
import os
import re
import tempfile


class DataError(Exception):
    """A damaged data file; the text names the file and the line."""


_HEX = re.compile(r"^[0-9A-Fa-f]*$")
_LINE_NO = re.compile(r"^\s*(\d+)\s*:(.*)$")

# Files emptied by a reset request when resets are applied (reset number -> files).
RESET_FILES = {
    1: list(range(70, 86)),
    2: [3],
    3: [70, 85], 4: [71], 5: [72], 6: [73], 7: [74], 8: [75], 9: [76],
    10: [79], 11: [80], 12: [81], 13: [82], 14: [83],
}
JOURNAL_RESET = 17


def _write_atomic(path: str, data: bytes) -> None:
    folder = os.path.dirname(path) or "."
    fd, tmp = tempfile.mkstemp(prefix=".regsim-", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        try:
            os.unlink(tmp)
        except OSError:
            pass
        raise


def _parse_hex_line(text: str, path: str, line_no: int) -> bytes | None:
    text = text.split("#", 1)[0]
    text = "".join(text.split())
    if not text:
        return None
    if not _HEX.match(text) or len(text) % 2:
        raise DataError(f"line {line_no} of {path} is damaged: not an even number of hex digits")
    return bytes.fromhex(text)


class DataFolder:
    """Reads register files fresh from disk on each request, so tests may change them live."""

    def __init__(self, path: str):
        if not os.path.isdir(path):
            raise DataError(f"data folder {path} does not exist")
        self.path = path

    # -- register files -------------------------------------------------
    def file_path(self, number: int) -> str | None:
        for name in (f"{number:02d}.hex", f"{number}.hex"):
            p = os.path.join(self.path, name)
            if os.path.isfile(p):
                return p
        return None

    def _read_lines(self, path: str) -> list[bytes]:
        try:
            with open(path, "r", encoding="ascii", errors="replace") as f:
                lines = f.read().splitlines()
        except OSError as e:
            raise DataError(f"cannot read {path}: {e.strerror}") from None
        records = []
        for i, line in enumerate(lines, 1):
            rec = _parse_hex_line(line, path, i)
            if rec is not None:
                records.append(rec)
        return records

    def has_file(self, number: int) -> bool:
        return self.file_path(number) is not None

    def records(self, number: int) -> list[bytes]:
        """Record images of a file without check bytes; empty when there is no file."""
        path = self.file_path(number)
        return self._read_lines(path) if path else []

    def write_records(self, number: int, records: list[bytes]) -> None:
        path = self.file_path(number) or os.path.join(self.path, f"{number:02d}.hex")
        text = "".join(r.hex().upper() + "\n" for r in records)
        _write_atomic(path, text.encode("ascii"))

    def merge_records(self, number: int, received: list[bytes]) -> None:
        """Stores received records in the register's numbered slots.

        A record replaces the stored record with the same number (its first two
        bytes, little-endian); others are added; the file stays in number order.
        """
        slots: dict[int, bytes] = {}
        order: list[int] = []

        def key(rec: bytes) -> int:
            return rec[0] + 256 * rec[1] if len(rec) >= 2 else (rec[0] if rec else 0)

        for rec in self.records(number) + list(received):
            k = key(rec)
            if k not in slots:
                order.append(k)
            slots[k] = rec
        self.write_records(number, [slots[k] for k in sorted(order)])

    # -- electronic journal ---------------------------------------------
    def journal_entries(self) -> list[tuple[int, bytes]]:
        """(line number, journal record) pairs, oldest first."""
        path = os.path.join(self.path, "journal.hex")
        if not os.path.isfile(path):
            return []
        try:
            with open(path, "r", encoding="ascii", errors="replace") as f:
                lines = f.read().splitlines()
        except OSError as e:
            raise DataError(f"cannot read {path}: {e.strerror}") from None
        entries = []
        next_no = 1
        for i, line in enumerate(lines, 1):
            m = _LINE_NO.match(line)
            number = None
            if m:
                number, line = int(m.group(1)), m.group(2)
            rec = _parse_hex_line(line, path, i)
            if rec is None:
                continue
            if number is not None:
                next_no = number
            entries.append((next_no & 0xFFFF, rec))
            next_no += 1
        return entries

    def journal_records(self, number: int, record_size: int | None) -> list[bytes]:
        """File 87 (oldest first) or 88 (newest first) built from journal.hex.

        An 87.hex or 88.hex in the folder is served as it stands instead.
        """
        if self.has_file(number):
            return self.records(number)
        if number == 88 and self.has_file(87):
            return list(reversed(self.records(87)))
        width = (record_size - 6) if record_size and record_size > 6 else 20
        out = []
        for line_no, entry in self.journal_entries():
            if len(entry) > width:
                raise DataError(f"journal.hex: record of line {line_no} longer than {width} bytes")
            no = line_no.to_bytes(2, "little")
            out.append(no + entry.ljust(width, b"\x00") + no)
        if number == 88:
            out.reverse()
        return out

    # -- online requests ------------------------------------------------
    def plu_answer(self, plu: int, record_size: int) -> bytes:
        """The file-90 record of a PLU: bytes 13..19 hold the PLU number in BCD.

        A PLU that 90.hex does not hold gets the register's 'no such PLU'
        record: the PLU number in its place and every value byte FFh.
        """
        digits = f"{plu:014d}"[-14:]
        want = bytes.fromhex(digits)
        for rec in self.records(90):
            if rec[13:20] == want:
                return rec
        body = bytearray(b"\xff" * (record_size - 2))
        body[0:2] = b"\x00\x00"
        body[13:20] = want
        return bytes(body)

    def table_items(self, table: int) -> list[bytes]:
        path = os.path.join(self.path, f"91-{table}.hex")
        if os.path.isfile(path):
            return self._read_lines(path)
        return self.records(91)

    # -- logs and outputs -------------------------------------------------
    def log_reset(self, k: int, line: str) -> None:
        with open(os.path.join(self.path, "resets.log"), "a", encoding="ascii", newline="\n") as f:
            f.write(line + "\n")

    def apply_reset(self, k: int) -> list[int]:
        """Empties the files that reset k clears; returns their numbers."""
        if k == JOURNAL_RESET:
            cleared = []
            jp = os.path.join(self.path, "journal.hex")
            if os.path.isfile(jp):
                _write_atomic(jp, b"")
            for n in (87, 88):
                if self.has_file(n):
                    self.write_records(n, [])
                cleared.append(n)
            return cleared
        cleared = []
        for n in RESET_FILES.get(k, []):
            if self.has_file(n):
                self.write_records(n, [])
                cleared.append(n)
        return cleared

    def memory_image(self, default_size: int) -> bytes:
        path = os.path.join(self.path, "memory.bin")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read()
        return bytes(i & 0xFF for i in range(default_size))

    def write_firmware(self, doc: dict) -> None:
        data = json.dumps(doc, indent=1).encode("utf-8") + b"\n"
        _write_atomic(os.path.join(self.path, "firmware-received.json"), data)

    def raw_path(self) -> str:
        return os.path.join(self.path, "raw-received.bin")
