#!/usr/bin/env python3
"""Cases of the check of who reaches into the main window, on small source trees: each case is
a set of files and the findings (file:line: first words) the check must print."""

import os
import sys

from layers_test import run_cases

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_shell_reach.py")
WINDOW = '#include "mainwindow/TMainForm.h"\n'

CASES = [
    ("the shell and its adapters include the window", {
        "mainwindow/TMainForm.h": "#pragma once\n",
        "mainwindow/TMainFormTree.cpp": WINDOW + "void f() { m_dataGrid->show(); }\n",
        "mainwindow/shell/MainGridHost.cpp": WINDOW + "int g() { return m_data.CurrentRecord(); }\n",
        "mainwindow/shell/MainTransferHost.cpp": WINDOW,
        "mainwindow/ProgramMain.h": "#pragma once\n" + WINDOW,
        "mainwindow/table/GridRowCommands.cpp": '#include "mainwindow/table/IGridHost.h"\n',
    }, []),
    ("an adapter left in the feature folder it serves", {
        "mainwindow/TMainForm.h": "#pragma once\n",
        "mainwindow/transfer/MainTransferHost.cpp": '#include "mainwindow/transfer/MainTransferHost.h"\n'
                                                    + WINDOW,
        "mainwindow/transfer/users/UsersHost.cpp": WINDOW,
        "mainwindow/table/GridRowCommands.cpp": "// rows\n" + WINDOW,
    }, ["src/mainwindow/table/GridRowCommands.cpp:2: the feature folder mainwindow/table/ includes "
        "mainwindow/TMainForm.h; the window's adapters live in mainwindow/shell/",
        "src/mainwindow/transfer/MainTransferHost.cpp:2: the feature folder mainwindow/transfer/ "
        "includes mainwindow/TMainForm.h; the window's adapters live in mainwindow/shell/",
        "src/mainwindow/transfer/users/UsersHost.cpp:1: the feature folder mainwindow/transfer/ "
        "includes mainwindow/TMainForm.h; the window's adapters live in mainwindow/shell/"]),
    ("a file beside the window or in another library includes it", {
        "mainwindow/EditDialogs.cpp": "// dialogs\n" + WINDOW,
        "recordsforms/JournalPage.cpp": WINDOW,
    }, ["src/mainwindow/EditDialogs.cpp:2: includes mainwindow/TMainForm.h; reach the window "
        "through a role or a host",
        "src/recordsforms/JournalPage.cpp:1: includes mainwindow/TMainForm.h; reach the window "
        "through a role or a host"]),
    ("an adapter reaches the data area through the window", {
        "mainwindow/shell/MainTransferHost.cpp": WINDOW + "void h()\n{\n"
                                                    "    m_form.m_dataGrid->setFocus();\n"
                                                    "    m_form.CurrentFile = nullptr;\n"
                                                    "    m_form.Data().ShowStartPage();\n}\n",
    }, ["src/mainwindow/shell/MainTransferHost.cpp:4: reaches the data area through the window "
        "(m_form.m_dataGrid); use the DataArea given to it",
        "src/mainwindow/shell/MainTransferHost.cpp:5: reaches the data area through the window "
        "(m_form.CurrentFile); use the DataArea given to it"]),
    ("a name that only begins like a member", {
        "mainwindow/MainCommandHost.cpp": "void k()\n{\n    m_form.m_dataGridLines = 0;\n"
                                           "    m_form.m_openSet.reset();\n}\n",
    }, []),
]


if __name__ == "__main__":
    sys.exit(run_cases(CASES, CHECK))
