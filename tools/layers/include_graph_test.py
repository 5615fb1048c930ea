#!/usr/bin/env python3
"""Cases of the include-graph report on small source trees built in a temporary folder: each case
is a set of files and the lines the report must print, in its order."""

import os
import subprocess
import sys
import tempfile

import tree_cases

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_graph.py")

NO_MODEL = "src/model: 0 cycles (0 nodes in them; 0 inside the shell), 0 upward includes"
NO_WINDOW = "src/mainwindow: 0 cycles (0 nodes in them; 0 inside the shell), 0 upward includes"

CASES = [
    ("a header and its source are one node", [], {
        "model/files/TSoubor.h": "#pragma once\n",
        "model/files/TSoubor.cpp": '#include "model/files/TSoubor.h"\n#include "model/files/Text.h"\n',
        "model/files/Text.h": '#pragma once\n#include "model/files/TSoubor.h"\n',
    }, [NO_WINDOW,
        "src/model: 1 cycles (2 nodes in them; 0 inside the shell), 0 upward includes",
        "  cycle of 2: model/files/TSoubor, model/files/Text"]),
    ("each file its own node", ["--files"], {
        "model/files/TSoubor.h": "#pragma once\n",
        "model/files/TSoubor.cpp": '#include "model/files/TSoubor.h"\n#include "model/files/Text.h"\n',
        "model/files/Text.h": '#pragma once\n#include "model/files/TSoubor.h"\n',
    }, [NO_WINDOW, NO_MODEL]),
    ("a cycle through three units, and one beside it", [], {
        "mainwindow/table/A.h": '#pragma once\n#include "mainwindow/table/B.h"\n',
        "mainwindow/table/B.h": '#pragma once\n#include "mainwindow/table/C.h"\n',
        "mainwindow/table/C.h": '#pragma once\n',
        "mainwindow/table/C.cpp": '#include "mainwindow/table/A.h"\n#include "mainwindow/table/D.h"\n',
        "mainwindow/table/D.h": '#pragma once\n',
        "mainwindow/table/D.cpp": '#include "mainwindow/table/E.h"\n',
        "mainwindow/table/E.h": '#pragma once\n',
        "mainwindow/table/E.cpp": '#include "mainwindow/table/D.h"\n',
    }, ["src/mainwindow: 2 cycles (5 nodes in them; 0 inside the shell), 0 upward includes",
        "  cycle of 3: mainwindow/table/A, mainwindow/table/B, mainwindow/table/C",
        "  cycle of 2: mainwindow/table/D, mainwindow/table/E",
        NO_MODEL]),
    ("a lower folder of the model includes a higher one", [], {
        "model/descriptions/Reader.cpp": '// reads\n#include "model/files/TSoubory.h"\n',
        "model/files/TSoubory.h": '#pragma once\n#include "model/descriptions/Reader.h"\n',
        "model/descriptions/Reader.h": "#pragma once\n#include \"model/text/LangStrings.h\"\n",
        "model/text/LangStrings.h": "#pragma once\n",
    }, [NO_WINDOW,
        "src/model: 1 cycles (2 nodes in them; 0 inside the shell), 1 upward includes",
        "  cycle of 2: model/descriptions/Reader, model/files/TSoubory",
        "  upward: src/model/descriptions/Reader.cpp:2: descriptions (level 1) includes model/files/TSoubory.h"
        " (level 3)"]),
    ("folders on one level", [], {
        "model/formats/Csv.cpp": '#include "model/editing/Rules.h"\n',
        "model/editing/Rules.h": "#pragma once\n",
    }, [NO_WINDOW,
        "src/model: 0 cycles (0 nodes in them; 0 inside the shell), 1 upward includes",
        "  upward: src/model/formats/Csv.cpp:1: formats (level 4) includes model/editing/Rules.h"
        " (level 4)"]),
    ("a command group and a plain file reach into the shell", [], {
        "mainwindow/TMainForm.h": '#pragma once\n#include "mainwindow/table/Grid.h"\n',
        "mainwindow/table/Grid.h": "#pragma once\n",
        "mainwindow/table/Grid.cpp": '#include "mainwindow/table/Grid.h"\n#include "mainwindow/TMainForm.h"\n',
        "mainwindow/LanguageList.cpp": '#include "mainwindow/transfer/MainTransferHost.h"\n',
        "mainwindow/transfer/MainTransferHost.h": "#pragma once\n",
    }, ["src/mainwindow: 1 cycles (2 nodes in them; 0 inside the shell), 2 upward includes",
        "  cycle of 2: mainwindow/TMainForm, mainwindow/table/Grid",
        "  upward: src/mainwindow/LanguageList.cpp:1: includes the shell's"
        " mainwindow/transfer/MainTransferHost.h",
        "  upward: src/mainwindow/table/Grid.cpp:2: includes the shell's mainwindow/TMainForm.h",
        NO_MODEL]),
    ("the window and its adapters", [], {
        "mainwindow/TMainForm.h": '#pragma once\n#include "mainwindow/MainShellControls.h"\n',
        "mainwindow/TMainForm.cpp":
            '#include "mainwindow/TMainForm.h"\n#include "mainwindow/file/MainFilePorts.h"\n',
        "mainwindow/MainShellControls.h": "#pragma once\n",
        "mainwindow/MainShellControls.cpp": '#include "mainwindow/TMainForm.h"\n',
        "mainwindow/file/MainFilePorts.h": '#pragma once\n#include "mainwindow/file/FileCommands.h"\n',
        "mainwindow/file/MainFilePorts.cpp": '#include "mainwindow/TMainForm.h"\n',
        "mainwindow/file/FileCommands.h": "#pragma once\n",
    }, ["src/mainwindow: 1 cycles (3 nodes in them; 1 inside the shell), 0 upward includes",
        "  cycle of 3 (inside the shell): mainwindow/MainShellControls, mainwindow/TMainForm,"
        " mainwindow/file/MainFilePorts",
        NO_MODEL]),
]


def run_case(name, options, files, expected):
    with tempfile.TemporaryDirectory() as folder:
        tree_cases.write_tree(os.path.join(folder, "src"), files)
        result = subprocess.run([sys.executable, REPORT] + options + [folder], capture_output=True,
                                text=True)
    lines = result.stdout.splitlines()
    problems = []
    if lines != expected:
        problems.append("%s: printed %r, expected %r" % (name, lines, expected))
    if result.returncode != 0:
        problems.append("%s: exit status %d" % (name, result.returncode))
    return problems


def main():
    problems = []
    for name, options, files, expected in CASES:
        problems += run_case(name, options, files, expected)
    problems += tree_cases.usage_problems(REPORT)
    return tree_cases.finish(problems, len(CASES) + 1)


if __name__ == "__main__":
    sys.exit(main())
