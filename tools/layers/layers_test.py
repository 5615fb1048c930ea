#!/usr/bin/env python3
"""Cases of the layering check on small source trees built in a temporary folder: each case is
a set of files and the findings the check must print (none for a tree that keeps the order)."""

import os
import subprocess
import sys
import tempfile

import tree_cases

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CASES = [
    ("downward include", {
        "model/TSoubor.h": '#pragma once\n#include "platform/CodePage.h"\n',
        "platform/CodePage.h": "#pragma once\n",
    }, []),
    ("upward include", {
        "records/Flow.cpp": '// the flow\n#include "records/Flow.h"\n#include "mainwindow/TMainForm.h"\n',
        "records/Flow.h": "#pragma once\n",
        "mainwindow/TMainForm.h": "#pragma once\n",
    }, ["src/records/Flow.cpp:3: library records (level 4) includes mainwindow (level 8)"]),
    ("the records windows below the main window", {
        "mainwindow/MainRecordsShell.h": '#pragma once\n#include "recordsforms/journal/JournalPage.h"\n',
        "recordsforms/journal/JournalPage.h": "#pragma once\n",
        "recordsforms/journal/JournalPage.cpp": '#include "widgets/IRecordsShell.h"\n#include "mainwindow/TMainForm.h"\n',
        "widgets/IRecordsShell.h": "#pragma once\n",
        "mainwindow/TMainForm.h": "#pragma once\n",
    }, ["src/recordsforms/journal/JournalPage.cpp:2: library recordsforms (level 7) includes mainwindow (level 8)"]),
    ("angle brackets and a header that is gone", {
        "keyboard/Key.h": "#pragma once\n#include <model/files/Gone.h>\n#include <QString>\n",
    }, ["src/keyboard/Key.h:2: library keyboard (level 1) includes model (level 2)"]),
    ("same level", {
        "linkforms/TKomDialog.cpp": '#include "keyboardforms/KeyboardPage.h"\n',
        "keyboardforms/KeyboardPage.h": "#pragma once\n",
    }, ["src/linkforms/TKomDialog.cpp:1: library linkforms (level 6) includes keyboardforms (level 6)"]),
    ("relative include into another library", {
        "model/files/TSoubor.cpp": '#include "../../widgets/MessageBox.h"\n',
        "widgets/MessageBox.h": "#pragma once\n",
    }, ["src/model/files/TSoubor.cpp:1: library model (level 2) includes widgets (level 5)"]),
    ("a subfolder that is a library of its own", {
        "printview/app/Window.cpp": '#include "widgets/MessageBox.h"\n',
        "printview/Layout.cpp": '#include "printview/app/Window.h"\n',
        "printview/app/Window.h": "#pragma once\n",
        "widgets/MessageBox.h": "#pragma once\n",
    }, ["src/printview/Layout.cpp:1: library printview (level 3) includes printview/app (level 9)"]),
    ("link graph", {
        "records/CMakeLists.txt": "# links mainwindow in this comment only\n"
                                  "vitm_library(records LINKS model\n  mainwindow Qt6::Core)\n",
        "app/CMakeLists.txt": "target_link_libraries(vit-manager PRIVATE mainwindow records)\n",
    }, ["src/records/CMakeLists.txt:2: library records (level 4) links mainwindow (level 8)"]),
]


def run_case(name, files, expected, check=CHECK):
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "src")
        tree_cases.write_tree(src, files)
        result = subprocess.run([sys.executable, check, src], capture_output=True, text=True)
    findings = [line.split(": ", 2)[0] + ": " + line.split(": ", 2)[1]
                for line in result.stdout.splitlines() if line.startswith("src/")]
    problems = []
    if findings != expected:
        problems.append("%s: findings %r, expected %r" % (name, findings, expected))
    if result.returncode != (1 if expected else 0):
        problems.append("%s: exit status %d" % (name, result.returncode))
    return problems


def run_cases(cases, check=CHECK):
    """Runs cases against check (a script that prints "src/<file>: <finding>" lines) and its
    call without an argument; the exit status of the case test."""
    problems = []
    for name, files, expected in cases:
        problems += run_case(name, files, expected, check)
    problems += tree_cases.usage_problems(check)
    return tree_cases.finish(problems, len(cases) + 1)


if __name__ == "__main__":
    sys.exit(run_cases(CASES))
