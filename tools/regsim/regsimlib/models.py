"""Register model definitions: model codes and record sizes of each register file.

The program's own exporter writes them as JSON (format in README.md); a small
hand-written fallback ships next to the simulator. The loader is tolerant: it
takes what it knows and ignores every other key, so that the exporter may
write more than the simulator reads.
"""

from __future__ import annotations

import json
import os
import re
from dataclasses import dataclass, field

FALLBACK_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                             "models-fallback.json")

# Every report interpreter converts records of this size.
REPORT_RECORD_SIZE = 49


class ModelError(Exception):
    """A model file that cannot be read, or a model that it does not hold."""


@dataclass
class ModelDef:
    """One register model: its codes, brand and the record size of every file it has."""
    name: str
    model_codes: list[int] = field(default_factory=list)
    fiscal_model_code: int | None = None
    meridan: bool = False
    record_sizes: dict[int, int] = field(default_factory=dict)

    def record_size(self, number: int) -> int | None:
        return self.record_sizes.get(number)

    def code_for(self, fiscal: bool) -> int:
        """The code the register answers to an enquiry."""
        if fiscal and self.fiscal_model_code is not None:
            return self.fiscal_model_code
        if self.model_codes:
            return self.model_codes[0]
        return 0


_COLUMN_TEXT = re.compile(r"^\s*([BIDTHbidth])\s*(\d+)")


def _column_width(column) -> int:
    if isinstance(column, int):
        return column
    if isinstance(column, str):
        m = _COLUMN_TEXT.match(column)
        if not m:
            raise ModelError(f"column {column!r} is neither a width nor like 'B7'")
        return int(m.group(2))
    if isinstance(column, (list, tuple)) and len(column) >= 2:
        return int(column[1])
    if isinstance(column, dict):
        for key in ("width", "width_bytes", "size"):
            if key in column:
                return int(column[key])
    raise ModelError(f"column {column!r} has no width")


def _file_record_size(number: int, entry) -> int:
    if isinstance(entry, int):
        return entry
    if not isinstance(entry, dict):
        raise ModelError(f"file {number}: entry {entry!r} is neither a size nor an object")
    if "record_size" in entry:
        return int(entry["record_size"])
    interpreter = str(entry.get("interpreter", ""))
    if "report" in interpreter.lower():
        return REPORT_RECORD_SIZE
    columns = entry.get("columns")
    if isinstance(columns, list) and columns:
        count = entry.get("converted_columns", entry.get("column_count", -1))
        if isinstance(count, int) and count >= 0:
            columns = columns[:count]
        return sum(_column_width(c) for c in columns) + 2
    raise ModelError(f"file {number}: no record_size, columns or report interpreter")


def _parse_files(name: str, files) -> dict[int, int]:
    sizes: dict[int, int] = {}
    if isinstance(files, dict):
        items = list(files.items())
    elif isinstance(files, list):
        items = []
        for entry in files:
            if not isinstance(entry, dict) or not any(k in entry for k in ("number", "file")):
                raise ModelError(f"model {name!r}: file list entry {entry!r} has no number")
            items.append((entry.get("number", entry.get("file")), entry))
    else:
        raise ModelError(f"model {name!r}: 'files' is neither an object nor a list")
    for key, entry in items:
        try:
            number = int(key)
        except (TypeError, ValueError):
            raise ModelError(f"model {name!r}: file key {key!r} is not a number") from None
        if not 1 <= number <= 99:
            raise ModelError(f"model {name!r}: file number {number} outside 1..99")
        try:
            sizes[number] = _file_record_size(number, entry)
        except ModelError as e:
            raise ModelError(f"model {name!r}: {e}") from None
        except (TypeError, ValueError) as e:
            raise ModelError(f"model {name!r}: file {number}: {e}") from None
    return sizes


def _parse_model(name: str, entry: dict) -> ModelDef:
    if not isinstance(entry, dict):
        raise ModelError(f"model {name!r}: entry is not an object")
    codes: list[int] = []
    if isinstance(entry.get("model_codes"), list):
        codes = [int(c) for c in entry["model_codes"]]
    if "model_code" in entry and entry["model_code"] is not None:
        code = int(entry["model_code"])
        codes = [code] + [c for c in codes if c != code]
    fiscal_code = entry.get("fiscal_model_code")
    meridan = bool(entry.get("meridan", entry.get("meridan_mode", False)))
    return ModelDef(name=name, model_codes=codes,
                    fiscal_model_code=int(fiscal_code) if fiscal_code is not None else None,
                    meridan=meridan,
                    record_sizes=_parse_files(name, entry.get("files", {})))


class ModelTable:
    """All models of one definitions file, looked up by exact model name."""

    def __init__(self, models: dict[str, ModelDef], source: str = ""):
        self.models = models
        self.source = source

    @classmethod
    def from_json(cls, doc, source: str = "") -> "ModelTable":
        if not isinstance(doc, dict) or "models" not in doc:
            raise ModelError(f"{source or 'model definitions'}: no 'models' key")
        raw = doc["models"]
        models: dict[str, ModelDef] = {}
        if isinstance(raw, dict):
            for name, entry in raw.items():
                models[name] = _parse_model(name, entry)
        elif isinstance(raw, list):
            for entry in raw:
                if not isinstance(entry, dict) or "name" not in entry:
                    raise ModelError(f"{source}: model list entry without 'name'")
                models[entry["name"]] = _parse_model(entry["name"], entry)
        else:
            raise ModelError(f"{source}: 'models' is neither an object nor a list")
        return cls(models, source)

    @classmethod
    def load(cls, path: str | None = None) -> "ModelTable":
        path = path or FALLBACK_PATH
        try:
            with open(path, "r", encoding="utf-8") as f:
                doc = json.load(f)
        except OSError as e:
            raise ModelError(f"cannot read model definitions {path}: {e.strerror}") from None
        except json.JSONDecodeError as e:
            raise ModelError(f"model definitions {path}: line {e.lineno}: {e.msg}") from None
        return cls.from_json(doc, path)

    def get(self, name: str) -> ModelDef:
        try:
            return self.models[name]
        except KeyError:
            known = ", ".join(sorted(self.models))
            raise ModelError(f"model {name!r} is not in {self.source or 'the definitions'}"
                             f" (known: {known})") from None
