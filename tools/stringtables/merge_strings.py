#!/usr/bin/env python3
"""Merges new ids into one UI string table without losing what the table already holds.

    merge_strings.py TABLE NEW [--fill-empty IDS] [--dry-run]

TABLE is a table of resources/strings/ (id<TAB>text, see tablefile.py); NEW is a file of
the same format with the entries to add. The table is read again right before it is
written, so lines that someone appended in the meantime are kept:
- an id that the table does not hold is added with the text of NEW;
- an id that the table holds keeps its text; only an id named in --fill-empty
  (e.g. "369,649-650") whose text in the table is empty takes the text of NEW;
- the header comments stay on top, every other comment stays above the entry it stood
  above, and the entries are written in id order.
A table with malformed lines or repeated ids is not rewritten. After writing, the script
reads the file back and checks that every entry it held before is still there.
"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tablefile  # noqa: E402


class MergeError(Exception):
    pass


def merge(table_bytes, new_bytes, fill_empty=()):
    """Returns (new file text, report lines). Raises MergeError when it must not write."""
    table = tablefile.parse(table_bytes)
    if table.problems:
        raise MergeError("the table has faults, fix them first:\n" +
                         "\n".join("  line %d: %s" % p for p in table.problems))
    new = tablefile.parse(new_bytes)
    if new.problems:
        raise MergeError("the new entries have faults:\n" + "\n".join("  line %d: %s" % p for p in new.problems))
    fill_empty = set(fill_empty)
    existing = table.by_id()
    added, filled, differing = [], [], []
    entries = list(table.entries)
    for entry in new.entries:
        old = existing.get(entry.id)
        if old is None:
            entries.append(tablefile.Entry(entry.id, entry.raw, 0, entry.comments))
            added.append(entry.id)
        elif old.raw == "" and entry.raw != "" and entry.id in fill_empty:
            old.raw = entry.raw
            filled.append(entry.id)
        elif old.raw != entry.raw:
            differing.append(entry.id)
    entries.sort(key=lambda e: e.id)  # stable: nothing repeats, so order is by id alone
    text = tablefile.render(table.header, entries, table.trailer)
    report = ["%d entries before, %d added, %d empty texts filled" % (len(table.entries), len(added), len(filled))]
    if differing:
        report.append("kept the table's own text of %d ids: %s" % (len(differing), tablefile.format_ranges(differing)))
    return text, report


def verify(before_bytes, after_bytes, fill_empty=()):
    """Every entry of the old table must be in the new one with the same text."""
    before = tablefile.parse(before_bytes).by_id()
    after = tablefile.parse(after_bytes).by_id()
    lost = [i for i, e in before.items() if i not in after or
            (after[i].raw != e.raw and not (e.raw == "" and i in set(fill_empty)))]
    if lost:
        raise MergeError("entries changed or lost: %s" % tablefile.format_ranges(lost))


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    handle, temp = tempfile.mkstemp(prefix=".merge-", dir=folder)
    try:
        with os.fdopen(handle, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temp, path)
    except BaseException:
        if os.path.exists(temp):
            os.unlink(temp)
        raise


def merge_file(table_path, new_path, fill_empty=(), dry_run=False, attempts=5):
    with open(new_path, "rb") as handle:
        new_bytes = handle.read()
    for _ in range(attempts):
        with open(table_path, "rb") as handle:
            before = handle.read()
        text, report = merge(before, new_bytes, fill_empty)
        if dry_run:
            return report
        with open(table_path, "rb") as handle:
            if handle.read() != before:
                continue  # someone wrote the table meanwhile: merge again from the fresh copy
        write_atomically(table_path, text)
        with open(table_path, "rb") as handle:
            verify(before, handle.read(), fill_empty)
        return report
    raise MergeError("the table kept changing while it was merged; try again")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("table")
    parser.add_argument("new")
    parser.add_argument("--fill-empty", default="", help="ids whose empty text in the table may be filled")
    parser.add_argument("--dry-run", action="store_true")
    args = parser.parse_args(argv)
    try:
        report = merge_file(args.table, args.new, tablefile.parse_ranges(args.fill_empty), args.dry_run)
    except (MergeError, ValueError, OSError) as error:
        print("%s: %s" % (args.table, error), file=sys.stderr)
        return 1
    for line in report:
        print("%s: %s" % (args.table, line))
    return 0


if __name__ == "__main__":
    sys.exit(main())
