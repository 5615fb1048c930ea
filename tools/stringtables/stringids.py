#!/usr/bin/env python3
"""Lists the UI string ids that the code uses and the ids that the string tables hold.

    stringids.py used   [--root DIR] [-v]   ids used in src/, with the places that use them
    stringids.py tables [--root DIR]        ids of each table in resources/strings/
    stringids.py check  [--root DIR]        exit status 1 and a list of the faults when
                                            - an id used in src/ is missing from a table,
                                            - a table line is malformed or an id repeats,
                                            - a text is not representable in code page 1250,
                                            - the texts of one id differ in their %s/%d order.

How the code must name its ids (the scanner reads C++ source as text, it does not compile):

1. A call of LoadLangString, or of any function whose name contains "LangString", whose
   first argument is an integer literal:  LoadLangString(759).  A literal second argument
   chooses the table: 0 is the common table (absolute ids), 12000/27000/39000/51000 one
   language table; otherwise the id must be in all four language tables.
2. The same call with a named integer constant, defined in the code as  Name = 123
   (constexpr, const, static constexpr or an enumerator). The definition is looked up in
   the same file, then the header or source of the same name, then the file named after
   the qualifier (TRadek::X -> TRadek.h), then anywhere when the name is unique.
3. A small wrapper whose parameter goes straight into such a call is treated like the
   call itself:  void AppendLabel(int id) { ... LoadLangString(id) ... }  makes
   AppendLabel(kSale, 13) a use of kSale (a literal base that the wrapper passes on
   goes with it).  Both branches of  cond ? kA : kB  are read,
   and an enumerator passed this way makes every enumerator of its enum an id (an enum
   that lists ids lists them all).
4. Every integer constant whose name ends in "StringId":  constexpr int LineStringId = 1901;
5. A function whose name ends in "StringId": every  return <literal or constant>;  in its
   body.  return code + 350;  cannot be read - list such ids in a marker (6).
6. A marker comment beside ids that reach the loader any other way (member fields,
   computed ids, ranges):  // ui: 351-359, 361-364, 422
   For the common table:  // ui-common: 2000

New code should use 1, 2 or 4, and 6 where nothing else fits. The scanner looks at
*.cpp and *.h under src/ only; the tests use their own tables.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tablefile  # noqa: E402

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "static_assert"}
MARKER = re.compile(r"(?://|/\*)[ \t]*ui(-common)?:[ \t]*([0-9][0-9, \t-]*)")
DEFINITION = r"\b%s\s*=\s*(\d+)\s*[,;}]"
STRINGID_CONSTANT = re.compile(r"\b(\w*StringId)\s*=\s*(\d+)\s*[,;}]")
FUNC_HEAD = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?\{")
STRINGID_FUNC_HEAD = re.compile(r"\b(?:\w+::)*(\w*StringId)\s*\(([^()]*)\)\s*(?:const\s*)?\{")
ENUM_BLOCK = re.compile(r"\benum\b[^{;()]*\{([^{}]*)\}")
ENUMERATOR = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*(\d+)\s*(?=[,}]|$)")
RETURN = re.compile(r"\breturn\s+([A-Za-z_][\w:]*|\d+)\s*;")


class Use:
    """One place that uses an id; `table` is "all", "common" or a language table file name."""

    def __init__(self, ident, path, line, table="all"):
        self.id, self.path, self.line, self.table = ident, path, line, table

    def where(self):
        return "%s:%d" % (self.path, self.line)


def strip_comments_keep_lines(text):
    """Blanks out comments and string literals so that they are not read as code."""
    out = []
    i, n = 0, len(text)
    while i < n:
        ch = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif ch == '"' or ch == "'":
            j = i + 1
            while j < n and text[j] != ch and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(ch + " " * (j - i - 2) + (ch if j - i >= 2 else ""))
            i = j
        elif text.startswith('R"', i):  # raw strings are rare here; treat the delimiter simply
            j = text.find(')"', i)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(ch)
            i += 1
    return "".join(out)


def split_args(text, start):
    """Arguments of the call whose "(" is at text[start]; returns (args, index after ")")."""
    depth, args, current, i = 0, [], [], start
    while i < len(text):
        ch = text[i]
        if ch in "([{":
            depth += 1
            if depth > 1:
                current.append(ch)
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args, i + 1
            current.append(ch)
        elif ch == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(ch)
        i += 1
    return args, i


def body_of(text, open_brace):
    depth = 0
    for i in range(open_brace, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_brace: i + 1]
    return text[open_brace:]


def line_of(text, index):
    return text.count("\n", 0, index) + 1


def ternary_branches(expression):
    """"a ? kX : kY" -> ["kX", "kY"]; any other expression -> [expression]."""
    depth, question = 0, -1
    for i, ch in enumerate(expression):
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "?" and depth == 0 and question < 0:
            question = i
        elif ch == ":" and depth == 0 and question >= 0 and expression[i - 1:i + 1] != "::" \
                and expression[i:i + 2] != "::":
            return [expression[question + 1:i].strip(), expression[i + 1:].strip()]
    return [expression]


def param_names(params):
    names = []
    for param in params.split(","):
        param = param.split("=")[0].strip()
        match = re.search(r"([A-Za-z_]\w*)\s*(?:\[\s*\])?$", param)
        names.append(match.group(1) if match else "")
    return names


class Scanner:
    """Finds the UI string ids used by the sources under one folder."""

    def __init__(self, src_root):
        self.src_root = src_root
        self.files = {}  # relative path -> (raw text, code text without comments and strings)
        for folder, _, names in os.walk(src_root):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as handle:
                        raw = handle.read()
                    rel = os.path.relpath(path, os.path.dirname(src_root))
                    self.files[rel] = (raw, strip_comments_keep_lines(raw))
        self.uses = []
        self.unresolved = []  # (path, line, expression)
        self.enums_done = set()

    # -- constants -------------------------------------------------------------------------
    def _values_in(self, rel, name):
        code = self.files[rel][1]
        return {int(v) for v in re.findall(DEFINITION % re.escape(name), code)}

    def resolve(self, expression, rel):
        """The value of a named constant, or None when it cannot be told."""
        if not re.fullmatch(r"(?:[A-Za-z_]\w*::)*[A-Za-z_]\w*", expression):
            return None  # an expression such as  base + Owner::Id  is not a constant
        qualifier, _, name = expression.rpartition("::")
        stem = os.path.splitext(rel)[0]
        candidates = [rel] + [stem + s for s in SOURCE_SUFFIXES if stem + s != rel]
        if qualifier:
            owner = qualifier.rpartition("::")[2]
            candidates += [p for p in self.files if os.path.splitext(os.path.basename(p))[0] == owner]
        for path in candidates:
            if path in self.files:
                values = {v for v in self._values_in(path, name) if v > 0}
                if len(values) == 1:
                    return values.pop()
                if len(values) > 1:
                    return None
        values = set()
        for path in self.files:
            values |= {v for v in self._values_in(path, name) if v > 0}
        return values.pop() if len(values) == 1 else None

    # -- loader calls and wrappers ----------------------------------------------------------
    def _loader_calls(self, code, wrappers):
        """(name, index of the id argument, arguments, position, table) of each loader call."""
        names = "|".join(re.escape(w) for w in sorted(wrappers))
        pattern = re.compile(r"\b(\w*LangString\w*%s)\s*\(" % ("|" + names if names else ""))
        for match in pattern.finditer(code):
            name = match.group(1)
            if "LangString" not in name and name not in wrappers:
                continue
            before = code[max(0, match.start() - 60): match.start()]
            if re.search(r"\b(?:std::string|QString|int|void|auto|bool)\s*[&*]?\s*(?:\w+::)*$", before):
                continue  # a declaration or definition, not a call
            args, _ = split_args(code, match.end() - 1)
            index, table = wrappers.get(name, (0, None))
            if table is None:
                table = "all"
                if len(args) > 1 and args[1].isdigit():
                    base = int(args[1])
                    table = "common" if base == 0 else tablefile.BASE_TO_TABLE.get(base, "all")
            yield name, index, args, match.start(), table

    def _wrappers(self):
        """Functions that pass a parameter on to a loader: name -> [(argument index, table, file)]."""
        # One level only: names like Text() or Number() recur in many classes, and following
        # wrappers of wrappers by name would mistake unrelated functions for loaders.
        wrappers = {}
        for rel, (_, code) in self.files.items():
            for head in FUNC_HEAD.finditer(code):
                name = head.group(1)
                if name in KEYWORDS or "LangString" in name:
                    continue
                params = param_names(head.group(2))
                body = body_of(code, head.end() - 1)
                for _, index, args, _, table in self._loader_calls(body, {}):
                    if index < len(args) and args[index] and args[index] in params:
                        wrappers.setdefault(name, []).append((params.index(args[index]), table, rel))
                        break
        return wrappers

    def _wrappers_for(self, rel, wrappers):
        """The wrappers that a file can call: its own and those of the headers it includes."""
        raw = self.files[rel][0]
        included = set(re.findall(r'#include\s*"([^"]+)"', raw))
        result = {}
        for name, definitions in wrappers.items():
            for index, table, home in definitions:
                header = os.path.splitext(home)[0].replace(os.sep, "/") + ".h"
                header = header.split("/", 1)[1] if header.startswith("src/") else header
                if home == rel or header in included or os.path.splitext(home)[0] == os.path.splitext(rel)[0]:
                    result[name] = (index, table)
        return result

    def _stringid_functions(self):
        """Name of every function ending in StringId -> list of (id, path, line) it returns."""
        result = {}
        for rel, (_, code) in self.files.items():
            for head in STRINGID_FUNC_HEAD.finditer(code):
                body_start = head.end() - 1
                body = body_of(code, body_start)
                found = result.setdefault(head.group(1), [])
                for ret in RETURN.finditer(body):
                    value = ret.group(1)
                    ident = int(value) if value.isdigit() else self.resolve(value, rel)
                    if ident:
                        found.append((ident, rel, line_of(code, body_start + ret.start())))
        return result

    def scan(self):
        wrappers = self._wrappers()
        functions = self._stringid_functions()
        for found in functions.values():
            for ident, rel, line in found:
                self.uses.append(Use(ident, rel, line))
        for rel, (raw, code) in self.files.items():
            for match in STRINGID_CONSTANT.finditer(code):
                if int(match.group(2)) > 0:
                    self.uses.append(Use(int(match.group(2)), rel, line_of(code, match.start())))
            for match in MARKER.finditer(raw):
                table = "common" if match.group(1) else "all"
                try:
                    ids = tablefile.parse_ranges(match.group(2))
                except ValueError:
                    self.unresolved.append((rel, line_of(raw, match.start()), match.group(0).strip()))
                    continue
                for ident in ids:
                    self.uses.append(Use(ident, rel, line_of(raw, match.start()), table))
            for name, index, args, pos, table in self._loader_calls(code, self._wrappers_for(rel, wrappers)):
                line = line_of(code, pos)
                if index >= len(args):
                    continue
                expression = args[index]
                if expression.isdigit():
                    self.uses.append(Use(int(expression), rel, line, table))
                    continue
                called = re.fullmatch(r"(?:[\w:]+::)?(\w*StringId)\s*\(.*\)", expression, re.S)
                if called and called.group(1) in functions:
                    continue  # its returns are counted above
                for branch in ternary_branches(expression):
                    if branch.isdigit():
                        self.uses.append(Use(int(branch), rel, line, table))
                        continue
                    ident = self.resolve(branch, rel)
                    if ident:
                        self.uses.append(Use(ident, rel, line, table))
                        self._add_enum_siblings(branch, rel, table)
                    else:
                        self.unresolved.append((rel, line, "%s(%s)" % (name, expression)))
        return self.uses

    def _add_enum_siblings(self, name, rel, table):
        """An enumerator passed to a loader makes every enumerator of its enum an id."""
        name = name.rpartition("::")[2]
        stem = os.path.splitext(rel)[0]
        for path in [rel] + [stem + s for s in SOURCE_SUFFIXES]:
            if path not in self.files:
                continue
            code = self.files[path][1]
            for block in ENUM_BLOCK.finditer(code):
                members = ENUMERATOR.findall(block.group(1))
                if any(member == name for member, _ in members):
                    if (path, block.start()) in self.enums_done:
                        return
                    self.enums_done.add((path, block.start()))
                    line = line_of(code, block.start())
                    for _, value in members:
                        if int(value) > 0:
                            self.uses.append(Use(int(value), path, line, table))
                    return


def load_tables(strings_dir):
    tables = {}
    for name, _, _ in tablefile.LANGUAGE_TABLES + ((tablefile.COMMON_TABLE, 0, "common"),):
        path = os.path.join(strings_dir, name)
        if os.path.exists(path):
            tables[name] = tablefile.read(path)
    return tables


def used_by_id(uses):
    result = {}
    for use in uses:
        result.setdefault((use.id, use.table), []).append(use)
    return result


def command_used(root, verbose):
    scanner = Scanner(os.path.join(root, "src"))
    uses = scanner.scan()
    grouped = used_by_id(uses)
    for (ident, table), places in sorted(grouped.items()):
        where = ", ".join(sorted({p.where() for p in places}))
        suffix = "" if table == "all" else " [%s]" % table
        print("%d%s\t%s" % (ident, suffix, where))
    print("# %d ids used" % len({k[0] for k in grouped}), file=sys.stderr)
    if verbose and scanner.unresolved:
        print("# not read (add a // ui: marker where ids reach these calls):", file=sys.stderr)
        for rel, line, expression in scanner.unresolved:
            print("#   %s:%d %s" % (rel, line, expression), file=sys.stderr)
    return 0


def command_tables(root):
    tables = load_tables(os.path.join(root, "resources", "strings"))
    for name, table in tables.items():
        ids = [e.id for e in table.entries]
        empty = [e.id for e in table.entries if e.raw == ""]
        print("%s: %d ids: %s" % (name, len(set(ids)), tablefile.format_ranges(ids) or "-"))
        if empty:
            print("  empty texts: %s" % tablefile.format_ranges(empty))
    return 0


PROGRAM_DESCRIPTION_ID = 10000  # the number of lines; the lines follow
UI_TEXT_IDS = range(1, 2000)


def shown_name(text):
    """A UI text as a description quotes it: without the Alt-letter mark and a trailing "..." or ":"."""
    return text.replace("&", "").rstrip(".:").strip()


def description_name_problems(ids_of):
    """The program description names menu items, buttons, pages and tree groups as the windows
    show them: where a Czech line holds a Czech UI name, the same line of every other language
    holds that language's name for it (of any id with that Czech text). A name is a UI text of
    at least eight characters that starts with a capital letter and holds no placeholder; the
    section headings ("--- ... ---") are left out."""
    czech = ids_of.get("cs.tsv")
    if not czech or PROGRAM_DESCRIPTION_ID not in czech:
        return []
    names = {}  # Czech name -> the ids that carry it
    for ident in UI_TEXT_IDS:
        entry = czech.get(ident)
        if entry is None:
            continue
        name = shown_name(entry.text)
        if len(name) >= 8 and name[0].isupper() and "%" not in name and "|" not in name:
            names.setdefault(name, []).append(ident)
    try:
        count = int(czech[PROGRAM_DESCRIPTION_ID].text)
    except ValueError:
        return []
    problems = []
    for name_of_table in ("en.tsv", "sk.tsv", "de.tsv"):
        table = ids_of.get(name_of_table)
        if not table:
            continue
        for line in range(PROGRAM_DESCRIPTION_ID + 1, PROGRAM_DESCRIPTION_ID + 1 + count):
            if line not in czech or line not in table:
                continue
            czech_line, own_line = czech[line].text, table[line].text.lower()
            if czech_line.startswith("---"):
                continue  # a section heading, in words of its own
            for name, idents in names.items():
                if name not in czech_line:
                    continue
                own = {shown_name(table[i].text) for i in idents if i in table}
                if own and not any(o.lower() in own_line for o in own if o):
                    problems.append("id %d (%s): the program description names \"%s\" (id %s) not as the "
                                    "table does: %s" % (line, name_of_table, name, idents[0],
                                                        " / ".join("\"%s\"" % o for o in sorted(own))))
    return problems


def find_problems(root):
    problems = []
    strings_dir = os.path.join(root, "resources", "strings")
    tables = load_tables(strings_dir)
    for name, _, _ in tablefile.LANGUAGE_TABLES:
        if name not in tables:
            problems.append("%s: the table is missing" % os.path.join("resources", "strings", name))
    for name, table in tables.items():
        for line_no, text in table.problems:
            problems.append("resources/strings/%s:%d: %s" % (name, line_no, text))
    ids_of = {name: table.by_id() for name, table in tables.items()}

    # The printf conversions must stand in the same order in every language.
    language_names = [n for n, _, _ in tablefile.LANGUAGE_TABLES if n in tables]
    all_ids = sorted(set().union(*(ids_of[n].keys() for n in language_names))) if language_names else []
    for ident in all_ids:
        shapes = {}
        for name in language_names:
            entry = ids_of[name].get(ident)
            if entry is not None and entry.raw != "":
                shapes.setdefault(tuple(tablefile.printf_conversions(entry.text)), []).append(name)
        if len(shapes) > 1:
            detail = "; ".join("%s %s" % (",".join(v), "".join("%" + c for c in k) or "none")
                               for k, v in shapes.items())
            problems.append("id %d: the placeholders differ between the tables (%s)" % (ident, detail))

    problems += description_name_problems(ids_of)

    scanner = Scanner(os.path.join(root, "src"))
    for (ident, table), places in sorted(used_by_id(scanner.scan()).items()):
        if table == "common":
            wanted = [tablefile.COMMON_TABLE]
        elif table == "all":
            wanted = language_names
        else:
            wanted = [table]
        missing = [n for n in wanted if n in ids_of and ident not in ids_of[n]]
        missing += [n for n in wanted if n not in ids_of and n != tablefile.COMMON_TABLE]
        if table == "common" and tablefile.COMMON_TABLE not in ids_of:
            missing = [tablefile.COMMON_TABLE]
        if missing:
            where = ", ".join(sorted({p.where() for p in places}))
            problems.append("id %d used at %s is missing from %s" % (ident, where, ", ".join(missing)))
    return problems


def command_check(root):
    problems = find_problems(root)
    for problem in problems:
        print(problem)
    if problems:
        print("%d problem(s) in the UI string tables" % len(problems))
        return 1
    print("UI string tables: every id used in src/ is in all tables; no faults found")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("command", choices=("used", "tables", "check"))
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                        help="root of the source tree (holds src/ and resources/)")
    parser.add_argument("-v", "--verbose", action="store_true", help="used: also list calls that were not read")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if args.command == "used":
        return command_used(root, args.verbose)
    if args.command == "tables":
        return command_tables(root)
    return command_check(root)


if __name__ == "__main__":
    sys.exit(main())
