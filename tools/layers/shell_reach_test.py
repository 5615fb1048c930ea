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
        "mainwindow/table/MainGridHost.cpp": WINDOW + "int g() { return m_data.CurrentRecord(); }\n",
        "mainwindow/ProgramMain.h": "#pragma once\n" + WINDOW,
    }, []),
    ("a command includes the window", {
        "mainwindow/table/GridRowCommands.cpp": "// rows\n" + WINDOW,
    }, ["src/mainwindow/table/GridRowCommands.cpp:2: includes mainwindow/TMainForm.h; reach the window "
        "through a role or a host"]),
    ("an adapter reaches the data area through the window", {
        "mainwindow/transfer/MainTransferHost.cpp": WINDOW + "void h()\n{\n"
                                                    "    m_form.m_dataGrid->setFocus();\n"
                                                    "    m_form.CurrentFile = nullptr;\n"
                                                    "    m_form.Data().ShowStartPage();\n}\n",
    }, ["src/mainwindow/transfer/MainTransferHost.cpp:4: reaches the data area through the window "
        "(m_form.m_dataGrid); use the DataArea given to it",
        "src/mainwindow/transfer/MainTransferHost.cpp:5: reaches the data area through the window "
        "(m_form.CurrentFile); use the DataArea given to it"]),
    ("a name that only begins like a member", {
        "mainwindow/MainCommandHost.cpp": "void k()\n{\n    m_form.m_dataGridLines = 0;\n"
                                           "    m_form.m_openSet.reset();\n}\n",
    }, []),
]


if __name__ == "__main__":
    sys.exit(run_cases(CASES, CHECK))
