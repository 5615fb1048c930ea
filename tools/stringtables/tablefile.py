"""Reading and writing the program's UI string tables (resources/strings/*.tsv).

A table is UTF-8 text, one entry per line: the id in decimal digits, a tab, the text.
Inside the text a backslash starts one of the escapes \\t \\n \\r \\\\. Lines that begin
with "#" are comments and blank lines are ignored. The loader of the program
(LangStrings.cpp) reads the same format; every text must be representable in code
page 1250 because the program keeps its texts in that code page.
"""

import re

# File name, language base (the id in the file is relative to it) and language name.
LANGUAGE_TABLES = (
    ("cs.tsv", 12000, "Czech"),
    ("en.tsv", 27000, "English"),
    ("sk.tsv", 39000, "Slovak"),
    ("de.tsv", 51000, "German"),
)
COMMON_TABLE = "common.tsv"  # language-independent texts at absolute ids
BASE_TO_TABLE = {base: name for name, base, _ in LANGUAGE_TABLES}

_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}
_PRINTF = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[sdiuxXfc%]")


class Entry:
    """One id line of a table; `raw` is the text field exactly as written in the file."""

    def __init__(self, ident, raw, line_no, comments=()):
        self.id = ident
        self.raw = raw
        self.line_no = line_no
        self.comments = list(comments)  # comment lines that stand directly above the entry

    @property
    def text(self):
        return unescape(self.raw)


class Table:
    """A parsed table: header comments, entries in file order, trailing comments, faults."""

    def __init__(self):
        self.header = []
        self.entries = []
        self.trailer = []
        self.problems = []  # (line number, description)

    def by_id(self):
        result = {}
        for entry in self.entries:
            result[entry.id] = entry
        return result

    def duplicate_ids(self):
        seen, dups = set(), []
        for entry in self.entries:
            if entry.id in seen and entry.id not in dups:
                dups.append(entry.id)
            seen.add(entry.id)
        return dups


def unescape(raw):
    out, i = [], 0
    while i < len(raw):
        ch = raw[i]
        if ch == "\\" and i + 1 < len(raw):
            out.append(_ESCAPES.get(raw[i + 1], "\\" + raw[i + 1]))
            i += 2
        else:
            out.append(ch)
            i += 1
    return "".join(out)


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def escape_problem(raw):
    """Describes a backslash that is not one of the four escapes, or None."""
    i = 0
    while i < len(raw):
        if raw[i] == "\\":
            if i + 1 >= len(raw):
                return "lone backslash at the end of the text (write \\\\)"
            if raw[i + 1] not in _ESCAPES:
                return "unknown escape \\%s (write \\\\ for a backslash)" % raw[i + 1]
            i += 2
        else:
            i += 1
    return None


def printf_conversions(text):
    """The printf-style conversions of a text in order, "%%" left out."""
    return [c[-1] for c in _PRINTF.findall(text) if not c.endswith("%")]


def parse(data, check_cp1250=True):
    """Parses the bytes of a table file. Faults are collected in Table.problems."""
    table = Table()
    if data.startswith(b"\xef\xbb\xbf"):
        table.problems.append((1, "byte order mark at the start of the file (the program would not read line 1)"))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line_no = data[: error.start].count(b"\n") + 1
        table.problems.append((line_no, "not valid UTF-8"))
        text = data.decode("utf-8", errors="replace")
    pending = []
    seen_entry = False
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for line_no, line in enumerate(lines, 1):
        if line.endswith("\r"):
            line = line[:-1]
        if line.startswith("#") or line == "":
            if line.startswith("#"):
                (pending if seen_entry else table.header).append(line)
            continue
        seen_entry = True
        ident, tab, raw = line.partition("\t")
        if not tab or not ident.isascii() or not ident.isdigit():
            table.problems.append((line_no, "not of the form id<TAB>text: %r" % line[:60]))
            continue
        problem = escape_problem(raw)
        if problem:
            table.problems.append((line_no, "id %s: %s" % (ident, problem)))
        entry = Entry(int(ident), raw, line_no, pending)
        pending = []
        if check_cp1250:
            try:
                entry.text.encode("cp1250")
            except UnicodeEncodeError as error:
                bad = entry.text[error.start: error.end]
                table.problems.append((line_no, "id %d: %r is not representable in code page 1250" % (entry.id, bad)))
        table.entries.append(entry)
    table.trailer = pending
    for ident in table.duplicate_ids():
        lines_of = [str(e.line_no) for e in table.entries if e.id == ident]
        table.problems.append((int(lines_of[1]), "id %d appears more than once (lines %s)" % (ident, ", ".join(lines_of))))
    return table


def read(path, check_cp1250=True):
    with open(path, "rb") as handle:
        return parse(handle.read(), check_cp1250)


def render(header, entries, trailer):
    """The file text for the given header comments, entries (id order as given) and trailer."""
    out = list(header)
    for entry in entries:
        out.extend(entry.comments)
        out.append("%d\t%s" % (entry.id, entry.raw))
    out.extend(trailer)
    return "\n".join(out) + "\n"


def format_ranges(ids):
    """[1, 2, 3, 7] -> "1-3, 7"."""
    ids = sorted(set(ids))
    parts, i = [], 0
    while i < len(ids):
        j = i
        while j + 1 < len(ids) and ids[j + 1] == ids[j] + 1:
            j += 1
        parts.append(str(ids[i]) if i == j else "%d-%d" % (ids[i], ids[j]))
        i = j + 1
    return ", ".join(parts)


def parse_ranges(text):
    """"351-359, 361 366" -> [351, ..., 359, 361, 366]; raises ValueError on other text."""
    ids = []
    for part in re.split(r"[,\s]+", text.strip()):
        if not part:
            continue
        match = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not match:
            raise ValueError("not an id or id range: %r" % part)
        first = int(match.group(1))
        last = int(match.group(2) or first)
        if last < first:
            raise ValueError("range runs backwards: %r" % part)
        ids.extend(range(first, last + 1))
    return ids
