"""Report records (register files 70-83) built from the cells of their rows.

A test states a report as the program shows it after a read: one list of cells per
row, in the file's column order. This module packs each row into the record image the
register sends (47 bytes, the two check bytes are added on the link): the record
numbers first, then each value in packed BCD at its place. The name cell of a row is
not sent by the register (the program takes it from the model description), so it is
ignored here; it may be left empty.

Cells of values:
  - a whole number ("1250", "-40"), or a quantity with three decimals ("1.500",
    "-0.250") in the fields the program shows that way;
  - "" for a field the row does not fill (sent as zeros).
Signed fields carry a sign byte (80h negative, 00h otherwise) before their digits.
"""

from __future__ import annotations

import json
import os
import re

RECORD_BYTES = 47

# A field: first byte, last byte (inclusive), signed, three decimals.
_S = "signed"
_U = "unsigned"
_A = "amount"  # signed, three decimals


def _field(kind, first, last):
    return {"kind": kind, "first": first, "last": last}


# Layouts by report kind: how the leading cells are made and where the values go.
# "pair": cells 0 and 1 are the two record numbers (bytes 0 and 1), cell 2 the name.
# "line": cell 0 is the line number (bytes 0-1, little-endian), cell 1 the name.
_LAYOUTS = {
    "financial": ("pair", [None, _field(_U, 17, 18), _field(_S, 29, 36)]),
    "departments": ("pair", [_field(_S, 2, 9), _field(_U, 17, 18), _field(_A, 20, 27),
                             _field(_U, 37, 37), _field(_A, 38, 45)]),
    "plu": ("line", [_field(_S, 2, 9), _field(_U, 13, 19), _field(_A, 20, 27),
                     _field(_U, 37, 37), _field(_A, 38, 45)]),
    "linkplu": ("pair", [_field(_S, 2, 9), _field(_A, 20, 27), _field(_U, 37, 37),
                         _field(_A, 38, 45)]),
    "clerks": ("pair", [_field(_S, 2, 9), _field(_U, 17, 18), _field(_S, 29, 36)]),
    "hourly": ("pair", [_field(_S, 2, 9), _field(_U, 17, 18)]),
}

# Register file -> report kind (the interpreter the program reads it with).
REPORT_FILES = {
    70: "financial", 71: "financial",
    72: "departments", 73: "departments", 76: "departments",
    74: "plu", 75: "plu",
    77: "linkplu", 78: "linkplu",
    79: "clerks", 80: "clerks", 81: "clerks", 82: "clerks",
    83: "hourly",
}

_WHOLE = re.compile(r"^-?\d+$")
_THREE_DECIMALS = re.compile(r"^-?\d+\.\d{3}$")


class ReportError(ValueError):
    """A row that does not make a record; the text names file, row and cell."""


def _number(text: str, amount: bool, where: str) -> int:
    text = text.strip()
    if amount:
        if _THREE_DECIMALS.match(text):
            return int(text.replace(".", ""))
        if _WHOLE.match(text):
            return int(text) * 1000
        raise ReportError(f"{where}: {text!r} is not a number with three decimals")
    if not _WHOLE.match(text):
        raise ReportError(f"{where}: {text!r} is not a whole number")
    return int(text)


def _pack(value: int, field: dict, where: str) -> bytes:
    size = field["last"] - field["first"] + 1
    signed = field["kind"] in (_S, _A)
    digits = (size - 1) * 2 if signed else size * 2
    if value < 0 and not signed:
        raise ReportError(f"{where}: {value} is negative in an unsigned field")
    text = str(abs(value))
    if len(text) > digits:
        raise ReportError(f"{where}: {value} has more than {digits} digits")
    body = bytes.fromhex(text.rjust(digits, "0"))
    return (b"\x80" if value < 0 else b"\x00") + body if signed else body


def _byte(text: str, where: str, limit: int) -> int:
    text = str(text).strip()
    if not _WHOLE.match(text) or not 0 <= int(text) <= limit:
        raise ReportError(f"{where}: record number {text!r} is not 0..{limit}")
    return int(text)


def report_record(file_number: int, cells: list, where: str = "") -> bytes:
    """The 47-byte record image of one row of report file file_number."""
    where = where or f"file {file_number}"
    kind = REPORT_FILES.get(file_number)
    if kind is None:
        raise ReportError(f"{where}: file {file_number} is not a report file of 70-83")
    leading, fields = _LAYOUTS[kind]
    cells = ["" if c is None else str(c) for c in cells]
    lead = 3 if leading == "pair" else 2
    if len(cells) < lead:
        raise ReportError(f"{where}: a row needs at least {lead} cells")
    if len(cells) > lead + len(fields):
        raise ReportError(f"{where}: {len(cells)} cells, the file has {lead + len(fields)} columns")
    record = bytearray(RECORD_BYTES)
    if leading == "pair":
        b0 = _byte(cells[0], f"{where}, cell 0", 255)
        b1 = _byte(cells[1], f"{where}, cell 1", 255)
        record[0], record[1] = b0, b1
    else:
        b0 = _byte(cells[0], f"{where}, cell 0", 0xFFFF)
        record[0:2] = b0.to_bytes(2, "little")
    for i, field in enumerate(fields):
        index = lead + i
        text = cells[index] if index < len(cells) else ""
        if text.strip() == "":
            continue
        if field is None:
            # The first value of the financial report: bytes 2-9, on record 2-x 2-10.
            field = _field(_S, 2, 10 if b0 == 2 else 9)
        cell_where = f"{where}, cell {index}"
        value = _number(text, field["kind"] == _A, cell_where)
        packed = _pack(value, field, cell_where)
        record[field["first"]:field["last"] + 1] = packed
    return bytes(record)


def report_hex(file_number: int, rows: list) -> str:
    """The NN.hex text of a report: one record image per row."""
    lines = []
    for r, cells in enumerate(rows, 1):
        lines.append(report_record(file_number, cells, f"file {file_number}, row {r}").hex().upper())
    return "".join(line + "\n" for line in lines)


def load_report_rows(path: str) -> dict[int, list]:
    """A report fixture: {"70": [[cells], ...], "74": [...]} (JSON)."""
    try:
        with open(path, "r", encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise ReportError(f"cannot read {path}: {e.strerror}") from None
    except json.JSONDecodeError as e:
        raise ReportError(f"{path} is not JSON: {e}") from None
    if isinstance(data, dict) and "reports" in data:
        data = data["reports"]
    if not isinstance(data, dict):
        raise ReportError(f"{path}: expected an object of file numbers")
    reports = {}
    for key, rows in data.items():
        try:
            number = int(key)
        except ValueError:
            raise ReportError(f"{path}: {key!r} is not a file number") from None
        if not isinstance(rows, list) or not all(isinstance(row, list) for row in rows):
            raise ReportError(f"{path}: file {number} must be a list of rows, each a list of cells")
        reports[number] = rows
    return reports


def write_reports(folder: str, reports: dict[int, list]) -> list[str]:
    """Writes NN.hex for every report file (replacing it); returns the paths written.

    Every row is packed before anything is written, so a bad row leaves the folder alone.
    """
    texts = {number: report_hex(number, rows) for number, rows in reports.items()}
    written = []
    for number, text in sorted(texts.items()):
        path = os.path.join(folder, f"{number:02d}.hex")
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
        written.append(path)
    return written
