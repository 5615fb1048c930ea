#!/usr/bin/env python3
"""Writes the model description tables into the UI string tables.

    generate.py [--root DIR]          rewrite ids >= 2000 of resources/strings/*.tsv
    generate.py --check [--root DIR]  exit status 1 when the tables differ from the sources
    generate.py --dump LANG           print the lines of one block (cs, en, sk, de, common)
    generate.py --dump-program LANG   print the lines of the program description of a language

The description of the register files (groups, file names, column captions, help lines,
option switches, report line names, key functions, resets, page texts, text layouts, the
default data of the model variants) lives in the *.desc files of this folder, four
languages side by side. A language block is
written to ids 2000.. of cs.tsv, en.tsv, sk.tsv and de.tsv (2000 holds the number of lines,
2001.. the lines), the language-independent block to ids 2000.. of common.tsv. Ids below
2000 belong to the ordinary UI texts and are never touched: each table is read again right
before it is written, so entries that others add in the meantime survive.

The program description that Help shows (program.desc, the same source format) is written the
same way to ids 10000.. of the four language tables (10000 the number of lines, 10001.. the
lines).

Source format (UTF-8):
- "#" followed by a blank (or alone) starts a comment line; blank lines are ignored. A
  line "#nn..." is text (a model-specific report line name).
- A line without a tab is the same in every language.
- A line of four fields separated by tabs (one or more) gives the Czech, English, Slovak
  and German line. No field may be empty: the program skips empty lines, which would shift
  column captions and list items.
- "@block NAME" ... "@end" keeps lines under a name; "@insert NAME" puts them in place.
common.desc holds the language-independent block and has single-field lines only.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "stringtables"))
import tablefile  # noqa: E402

LANGUAGES = ("cs", "en", "sk", "de")
BLOCK_ID = 2000
# Order of the language block. Report line names stand inside files.desc because a
# "~RADKY" section belongs to the file of the "~SOUBOR" before it.
LANGUAGE_SOURCES = ("files.desc", "help.desc", "switches.desc", "keys.desc", "resets.desc", "pages.desc",
                    "defaults.desc")
COMMON_SOURCE = "common.desc"
PROGRAM_SOURCE = "program.desc"
PROGRAM_BLOCK_ID = 10000
MARK = "# Model description table (ids 2000 and up): written by tools/descriptions/generate.py" \
       " from tools/descriptions/*.desc - edit those, not these lines."
PROGRAM_MARK = "# Program description (ids 10000 and up): written by tools/descriptions/generate.py" \
               " from tools/descriptions/program.desc - edit that, not these lines."


class SourceError(Exception):
    pass


def read_source(path, languages, blocks):
    """The lines of one source file as a list of per-language tuples."""
    rows = []
    current = None  # (name, rows) of an open @block
    with open(path, encoding="utf-8") as handle:
        for line_no, line in enumerate(handle, 1):
            line = line.rstrip("\n").rstrip("\r")
            where = "%s:%d" % (os.path.basename(path), line_no)
            if not line.strip() or line == "#" or line.startswith("# "):
                continue
            if line.startswith("@block "):
                if current:
                    raise SourceError("%s: @block inside @block" % where)
                current = (line[7:].strip(), [])
                continue
            if line.strip() == "@end":
                if not current:
                    raise SourceError("%s: @end without @block" % where)
                blocks[current[0]] = current[1]
                current = None
                continue
            target = current[1] if current else rows
            if line.startswith("@insert "):
                name = line[8:].strip()
                if name not in blocks:
                    raise SourceError("%s: no block %r" % (where, name))
                target.extend(blocks[name])
                continue
            fields = re.split(r"\t+", line.strip("\t"))
            if len(fields) == 1:
                fields = fields * languages
            elif len(fields) != languages:
                raise SourceError("%s: %d fields, expected 1 or %d" % (where, len(fields), languages))
            for field in fields:
                if not field.strip():
                    raise SourceError("%s: empty field" % where)
                try:
                    field.encode("cp1250")
                except UnicodeEncodeError:
                    raise SourceError("%s: %r is not representable in code page 1250" % (where, field))
                if "\n" in field or "\r" in field:
                    raise SourceError("%s: line break in a field" % where)
            shapes = {tuple(tablefile.printf_conversions(f)) for f in fields}
            if len(shapes) > 1:
                raise SourceError("%s: printf-like conversions differ between the languages: %r" % (where, fields))
            target.append((tuple(fields), where))
    if current:
        raise SourceError("%s: @block %s not closed" % (os.path.basename(path), current[0]))
    return rows


def build_blocks(folder):
    """{"cs": [...], "en": [...], "sk": [...], "de": [...], "common": [...],
    "program": {"cs": [...], ...}}"""
    blocks = {}
    rows = []
    for name in LANGUAGE_SOURCES:
        rows.extend(read_source(os.path.join(folder, name), len(LANGUAGES), blocks))
    result = {lang: [r[0][i] for r in rows] for i, lang in enumerate(LANGUAGES)}
    for lang in LANGUAGES:
        if BLOCK_ID + len(result[lang]) >= PROGRAM_BLOCK_ID:
            raise SourceError("the %s description block reaches the program description at %d" % (lang, PROGRAM_BLOCK_ID))
    common = read_source(os.path.join(folder, COMMON_SOURCE), 1, {})
    result["common"] = [r[0][0] for r in common]
    program = read_source(os.path.join(folder, PROGRAM_SOURCE), len(LANGUAGES), {})
    result["program"] = {lang: [r[0][i] for r in program] for i, lang in enumerate(LANGUAGES)}
    return result


def block_entries(lines, first=BLOCK_ID, mark=MARK):
    entries = [tablefile.Entry(first, str(len(lines)), 0, [mark])]
    for i, text in enumerate(lines, 1):
        entries.append(tablefile.Entry(first + i, tablefile.escape(text), 0))
    return entries


def table_text(current_bytes, lines, program=None):
    table = tablefile.parse(current_bytes)
    if table.problems:
        raise SourceError("the table has faults, fix them first: " +
                          "; ".join("line %d: %s" % p for p in table.problems))
    marks = (MARK, PROGRAM_MARK)
    kept = [e for e in table.entries if e.id < BLOCK_ID]
    for entry in kept:  # the marker comment travels with the block
        entry.comments = [c for c in entry.comments if c not in marks]
    header = [c for c in table.header if c not in marks]  # a table without ids below 2000
    trailer = [c for c in table.trailer if c not in marks]
    entries = kept + block_entries(lines)
    if program is not None:
        entries += block_entries(program, PROGRAM_BLOCK_ID, PROGRAM_MARK)
    return tablefile.render(header, entries, trailer)


def table_files(root):
    strings = os.path.join(root, "resources", "strings")
    files = [(os.path.join(strings, name), lang) for (name, _, _), lang in zip(tablefile.LANGUAGE_TABLES, LANGUAGES)]
    files.append((os.path.join(strings, tablefile.COMMON_TABLE), "common"))
    return files


def write_atomically(path, text):
    temp = path + ".desc-tmp"
    with open(temp, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
        out.flush()
        os.fsync(out.fileno())
    os.replace(temp, path)


def write_tables(root, blocks, attempts=5):
    for path, lang in table_files(root):
        for _ in range(attempts):
            with open(path, "rb") as handle:
                before = handle.read()
            text = table_text(before, blocks[lang], blocks["program"].get(lang))
            with open(path, "rb") as handle:
                if handle.read() != before:
                    continue  # someone wrote the table meanwhile: start again from the fresh copy
            if text.encode("utf-8") != before:
                write_atomically(path, text)
            break
        else:
            raise SourceError("%s kept changing while it was written; try again" % path)
        # Everything below 2000 must have survived, and the block must read back as written.
        old = {e.id: e.raw for e in tablefile.parse(before).entries if e.id < BLOCK_ID}
        with open(path, "rb") as handle:
            after = tablefile.parse(handle.read())
        new = {e.id: e.raw for e in after.entries}
        lost = [i for i, raw in old.items() if new.get(i) != raw]
        if lost or after.problems:
            raise SourceError("%s: ids changed or lost: %s %s" % (path, tablefile.format_ranges(lost), after.problems))
        print("%s: %d description lines" % (os.path.relpath(path, root), len(blocks[lang])))


def check_tables(root, blocks):
    stale = []
    for path, lang in table_files(root):
        with open(path, "rb") as handle:
            table = tablefile.parse(handle.read())
        have = [e.text for e in sorted((e for e in table.entries if e.id >= BLOCK_ID), key=lambda e: e.id)]
        want = [str(len(blocks[lang]))] + blocks[lang]
        if lang in blocks["program"]:
            want += [str(len(blocks["program"][lang]))] + blocks["program"][lang]
        if have != want:
            stale.append(os.path.relpath(path, root))
    for path in stale:
        print("%s: the description block differs from tools/descriptions (run generate.py)" % path)
    return 1 if stale else 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(HERE, "..", ".."))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--dump", choices=LANGUAGES + ("common",))
    parser.add_argument("--dump-program", choices=LANGUAGES)
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        blocks = build_blocks(HERE)
        if args.dump_program:
            for line in blocks["program"][args.dump_program]:
                print(line)
            return 0
        if args.dump:
            for line in blocks[args.dump]:
                print(line)
            return 0
        if args.check:
            return check_tables(root, blocks)
        write_tables(root, blocks)
    except (SourceError, OSError) as error:
        print("generate.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
