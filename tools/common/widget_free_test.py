"""The command-line tools that deal only with files and registers carry no Qt Widgets: a
machine without a desktop runs them, and a tool that starts to need a window library shows
that window code has crept into a library below the windows.

Two views of the same promise:
  elf TOOL...          the tools' ELF dynamic section names no Qt Widgets library (what the
                       loader brings in; `readelf -d`); exit 77 (skipped) without readelf.
  links FILE           FILE holds "tool: target target ..." lines, every target that CMake links
                       into the tool; none may be Qt's Widgets. The linker leaves a library out
                       of the binary when no symbol of it is used, so only this view still sees
                       a window library that is linked but not (yet) called.
Usage: widget_free_test.py elf TOOL... | widget_free_test.py links FILE"""

import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
WIDGETS = re.compile(r"Qt\d*(::)?Widgets")


def needed_libraries(readelf, binary):
    out = subprocess.run([readelf, "-d", "-W", binary], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError("readelf failed on %s: %s" % (binary, out.stderr.strip()))
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out.stdout)


def check_elf(binaries):
    readelf = shutil.which("readelf")
    if not readelf:
        print("SKIP: readelf is not installed")
        return SKIPPED
    failures = 0
    for binary in binaries:
        needed = needed_libraries(readelf, binary)
        if not needed:
            print("FAIL: %s names no shared library at all; not a dynamic ELF program?" % binary)
            failures += 1
            continue
        widgets = [lib for lib in needed if WIDGETS.search(lib)]
        name = os.path.basename(binary)
        if widgets:
            print("FAIL: %s needs %s" % (name, ", ".join(widgets)))
            failures += 1
        else:
            print("ok: %s needs %s" % (name, ", ".join(needed)))
    return 1 if failures else 0


def check_links(path):
    failures = 0
    tools = 0
    with open(path) as f:
        for line in f:
            if not line.strip():
                continue
            tool, _, targets = line.partition(":")
            tools += 1
            widgets = [t for t in targets.split() if WIDGETS.search(t)]
            if widgets:
                print("FAIL: %s links %s (through: %s)" % (tool, ", ".join(widgets), targets.strip()))
                failures += 1
            else:
                print("ok: %s links %s" % (tool, targets.strip()))
    if tools == 0:
        print("FAIL: %s names no tool" % path)
        return 1
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "elf":
        return check_elf(argv[2:])
    if len(argv) == 3 and argv[1] == "links":
        return check_links(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
