#!/usr/bin/env python3
"""Prints the include graph of src/mainwindow and src/model: cycles between files, and includes
that run upward.

Usage: include_graph.py [--files] ROOT

ROOT is a checkout of the repository (its src/ is read). By default a header and its source
(X.h and X.cpp) are one node, since together they are one unit a reader has to take in at once:
TSoubor.cpp including RecordTextFile.h while RecordTextFile.h includes TSoubor.h is a cycle of
the two units. With --files every file is a node of its own.

For each of the two folders the report gives
- the cycles: strongly connected components of more than one node, with their nodes; a cycle
  of the window and the adapters it owns (all nodes in the shell, below) is marked as such;
- the upward includes:
  - in src/mainwindow, a file outside the shell including a file of the shell. The shell is the
    window itself (TMainForm*), its start (ProgramMain), the adapters that implement the
    command hosts over the window (Main*Host, Main*Ports, MainShellControls, anywhere under
    src/mainwindow), MainRecordsShell and MainWindowMessages. The command groups below them
    reach the window through their host interfaces only.
  - in src/model, a folder including one of its own level or above, in the order of
    MODEL_LAYERS (the way check_layers.py orders the libraries).
Exit status 0 (the report is information, not a check), 2 on a usage error.
"""

import os
import re
import sys

# The folders of src/model, lowest first. A folder may include its own files and those of lower
# levels; folders on one level must not include each other. The set of register files (files/)
# takes its model description and the interpreters of its records from below, and the formats,
# the editing rules, the reports and the codecs of pages work on the set from above.
MODEL_LAYERS = [
    ["text"],
    ["journal", "descriptions"],
    ["interpreters"],
    ["files"],
    ["formats", "editing", "reports", "sysflags", "textpages", "defaults", "conversion"],
]

SHELL = re.compile(r"^(TMainForm\w*|ProgramMain|Main\w*Host|Main\w*Ports|MainShellControls|"
                   r"MainRecordsShell|MainWindowMessages)$")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
AREAS = ("mainwindow", "model")


def read_includes(src_dir):
    """{file relative to src/: [(line, included file relative to src/)]} for the files of AREAS."""
    includes = {}
    real_src = os.path.realpath(src_dir)
    for area in AREAS:
        for root, dirs, files in os.walk(os.path.join(src_dir, area)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
                found = []
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        for candidate in (os.path.join(root, included), os.path.join(src_dir, included)):
                            if os.path.isfile(candidate):
                                target = os.path.relpath(os.path.realpath(candidate), real_src)
                                found.append((number, target.replace(os.sep, "/")))
                                break
                includes[relative] = found
    return includes


def node_of(path, whole_files):
    return path if whole_files else os.path.splitext(path)[0]


def cycles(includes, area, whole_files):
    """The strongly connected components of more than one node among the files of area."""
    prefix = area + "/"
    graph = {}
    for path, targets in includes.items():
        if not path.startswith(prefix):
            continue
        node = node_of(path, whole_files)
        edges = graph.setdefault(node, set())
        for _, target in targets:
            other = node_of(target, whole_files)
            if target.startswith(prefix) and other != node:
                edges.add(other)
                graph.setdefault(other, set())
    # Tarjan's algorithm, without recursion so that long include chains need no deep stack.
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found)


def is_shell(path):
    base = os.path.splitext(os.path.basename(path))[0]
    return path.startswith("mainwindow/") and SHELL.match(base) is not None


def model_level(path):
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "model":
        return None
    for level, folders in enumerate(MODEL_LAYERS):
        if parts[1] in folders:
            return level
    return None


def upward(includes, area):
    findings = []
    for path in sorted(includes):
        if not path.startswith(area + "/"):
            continue
        for number, target in includes[path]:
            if area == "mainwindow":
                if not is_shell(path) and is_shell(target):
                    findings.append("src/%s:%d: includes the shell's %s" % (path, number, target))
            else:
                mine, theirs = model_level(path), model_level(target)
                own_folder = path.split("/")[:2] == target.split("/")[:2]
                if mine is not None and theirs is not None and not own_folder and theirs >= mine:
                    findings.append("src/%s:%d: %s (level %d) includes %s (level %d)" % (
                        path, number, path.split("/")[1], mine, target, theirs))
    return findings


def report(root, whole_files):
    src_dir = os.path.join(root, "src")
    includes = read_includes(src_dir)
    lines = []
    for area in AREAS:
        found = cycles(includes, area, whole_files)
        # The window and the adapters it owns know each other by design; such a cycle is told
        # apart from one between parts that should not.
        inside = [c for c in found if all(is_shell(node) for node in c)]
        rising = upward(includes, area)
        lines.append("src/%s: %d cycles (%d nodes in them; %d inside the shell), %d upward includes" % (
            area, len(found), sum(len(c) for c in found), len(inside), len(rising)))
        for component in found:
            where = " (inside the shell)" if component in inside else ""
            lines.append("  cycle of %d%s: %s" % (len(component), where, ", ".join(component)))
        for finding in rising:
            lines.append("  upward: " + finding)
    return lines


USAGE = "usage: include_graph.py [--files] ROOT\n"


def main(argv):
    args = argv[1:]
    if "--help" in args:
        sys.stdout.write(USAGE)
        return 0
    whole_files = "--files" in args
    args = [a for a in args if a != "--files"]
    if len(args) != 1 or args[0].startswith("-") or not os.path.isdir(os.path.join(args[0], "src")):
        sys.stderr.write(USAGE)
        return 2
    for line in report(args[0], whole_files):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
