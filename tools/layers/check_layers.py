#!/usr/bin/env python3
"""Checks that no library of src/ includes or links a library above it.

Usage: check_layers.py SRC_DIR

Every file of SRC_DIR belongs to the library whose folder holds it (the longest folder of
LAYERS that is a prefix of its path). A file may include its own library and any library on a
lower level; an include of a library on its own level or above is reported as
"file:line: library A includes B (level ...)". The libraries' CMakeLists.txt are read the same
way: a target_link_libraries or vitm_library(... LINKS ...) naming a library that is not lower
is reported too. Tests, tools and benchmarks may use any library they link, so only src/ is read.
Exit status 0 when the order holds, 1 when it is broken, 2 on a usage error.
"""

import os
import re
import sys

# The order of the libraries, lowest first. Libraries on one line are on one level and must not
# include each other. A new library, or one that moves, is one edit here.
LAYERS = [
    ["platform"],
    ["keyboard"],  # the keyboard data; the model owns a keyboard file
    ["model"],
    ["archive", "link", "printview", "users"],
    ["records"],
    ["widgets"],
    ["linkforms", "keyboardforms"],
    ["recordsforms"],  # reaches the main window through the role interfaces of the libraries below
    ["mainwindow"],
    ["app", "printview/app"],
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LINK_CALL = re.compile(r"\b(target_link_libraries|vitm_library)\s*\(([^)]*)\)", re.S)


def level_table(layers):
    levels = {}
    for index, names in enumerate(layers):
        for name in names:
            levels[name] = index
    return levels


def library_of(relative, levels):
    """The library a path relative to src/ belongs to (longest matching folder), or None."""
    parts = relative.replace(os.sep, "/").split("/")
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in levels:
            return folder
    return None


def resolve_include(src_dir, including_dir, kind, name):
    """The included file relative to src/, or None when it is not a file of src/."""
    candidates = []
    if kind == '"':
        candidates.append(os.path.join(including_dir, name))
    candidates.append(os.path.join(src_dir, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.realpath(candidate), os.path.realpath(src_dir))
            if not relative.startswith(".."):
                return relative
    # A header that no longer exists still names its library by its first folder.
    if "/" in name and not name.startswith("."):
        return name
    return None


def describe(name, levels):
    return "%s (level %d)" % (name, levels[name])


def check_includes(src_dir, levels):
    findings = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, file_name)
            relative = os.path.relpath(path, src_dir)
            owner = library_of(relative, levels)
            if owner is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve_include(src_dir, root, match.group(1), match.group(2))
                    if target is None:
                        continue
                    included = library_of(target, levels)
                    if included is None or included == owner:
                        continue
                    if levels[included] >= levels[owner]:
                        findings.append("src/%s:%d: library %s includes %s: %s" % (
                            relative.replace(os.sep, "/"), number, describe(owner, levels),
                            describe(included, levels), match.group(2)))
    return findings


def check_links(src_dir, levels):
    findings = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(root, "CMakeLists.txt")
        relative = os.path.relpath(path, src_dir)
        owner = library_of(relative, levels)
        if owner is None:
            continue
        with open(path, encoding="utf-8") as lists:
            text = lists.read()
        text = re.sub(r"#[^\n]*", "", text)
        for call in LINK_CALL.finditer(text):
            words = call.group(2).split()
            if call.group(1) == "vitm_library":
                words = words[words.index("LINKS") + 1:] if "LINKS" in words else []
            else:
                words = words[1:]
            line = text.count("\n", 0, call.start()) + 1
            for word in words:
                if word in levels and word != owner and levels[word] >= levels[owner]:
                    findings.append("src/%s:%d: library %s links %s" % (
                        relative.replace(os.sep, "/"), line, describe(owner, levels), describe(word, levels)))
    return findings


USAGE = "usage: check_layers.py SRC_DIR\n"


def usage_status(args, usage):
    """None when args is one folder; otherwise writes usage and gives the exit status."""
    if "--help" in args:
        sys.stdout.write(usage)
        return 0
    if len(args) != 1 or args[0].startswith("-"):
        sys.stderr.write(usage)
        return 2
    if not os.path.isdir(args[0]):
        sys.stderr.write("%s: %s is not a folder\n" % (usage.split()[1], args[0]) + usage)
        return 2
    return None


def main(argv):
    args = argv[1:]
    status = usage_status(args, USAGE)
    if status is not None:
        return status
    levels = level_table(LAYERS)
    findings = check_includes(args[0], levels) + check_links(args[0], levels)
    for finding in findings:
        print(finding)
    if findings:
        print("%d upward dependencies; the order, lowest first: %s" % (
            len(findings), " < ".join(", ".join(names) for names in LAYERS)))
        return 1
    print("library order holds: %s" % " < ".join(", ".join(names) for names in LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
