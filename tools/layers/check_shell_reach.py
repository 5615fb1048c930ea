#!/usr/bin/env python3
"""Checks who reaches into the main window of src/mainwindow.

Usage: check_shell_reach.py SRC_DIR

Only the shell's own files (TMainForm*.cpp), ProgramMain, the adapters that implement the
commands' hosts over the window (in mainwindow/shell/), MainShellControls, MainRecordsShell and
MainWindowMessages may include mainwindow/TMainForm.h; every other file reaches the window through
a role or a host. A file in a feature folder of src/mainwindow (any folder below it but shell/)
never includes the window, whatever its name: the feature folders depend only on their hosts.
And no file outside the shell reaches a member of the window's data area through the window
(m_form.m_dataGrid, m_form.CurrentFile, ...): the adapters are given the data area itself.
Each finding is printed as "file:line: text". Exit status 0 when both hold, 1 when not, 2 on a
usage error. Tests and tools may use the window freely, so only src/ is read.
"""

import os
import re
import sys

from check_layers import usage_status

# Files (by name without extension, relative to src/) allowed to include the window's header.
ALLOWED_INCLUDERS = {
    "mainwindow/ProgramMain",
    "mainwindow/shell/MainCommandHost",
    "mainwindow/shell/MainGridHost",
    "mainwindow/shell/MainTransferHost",
    "mainwindow/shell/MainSettingsHost",
    "mainwindow/shell/MainFileCommandPorts",
    "mainwindow/shell/MainTableExchangePorts",
    "mainwindow/MainShellControls",
    "mainwindow/MainRecordsShell",
    "mainwindow/MainWindowMessages",
}
SHELL_FILE = re.compile(r"^mainwindow/TMainForm\w*\.cpp$")
WINDOW_HEADER = "mainwindow/TMainForm.h"
# The window's own folder below src/mainwindow; every other folder there is a feature folder.
WINDOW_FOLDER = "shell"

# What the window no longer keeps of its data area, and the area itself: reached through the
# window they would tie the adapters to its fields again.
DATA_AREA_MEMBERS = [
    "m_data", "m_dataPanel", "m_dataStack", "m_helpScrollBox", "m_tablePage", "m_namePanel",
    "m_dataToolPanel", "m_dataToolStrip", "m_dataGrid", "m_nameLabel", "m_dataSplitter", "m_pageHost",
    "m_fileModel", "m_reportModel", "m_textDelegate", "m_numberDelegate", "m_linkDelegate",
    "m_reportTextDelegate", "m_reportNumberDelegate", "m_dataPopisMemo", "m_shownFile", "CurrentFile",
    "ClipboardEmpty",
]
REACH = re.compile(r"\bm_form\s*(?:\.|->)\s*(" + "|".join(DATA_AREA_MEMBERS) + r")\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")


def feature_folder(relative):
    """The feature folder of src/mainwindow a file (relative to src/) lies in, else None."""
    parts = relative.split("/")
    if len(parts) > 2 and parts[0] == "mainwindow" and parts[1] != WINDOW_FOLDER:
        return parts[1]
    return None


def findings(src_dir):
    found = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
            stem = os.path.splitext(relative)[0]
            shell = SHELL_FILE.match(relative) is not None or relative == WINDOW_HEADER
            feature = feature_folder(relative)
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.read().splitlines()
            for number, line in enumerate(lines, 1):
                include = INCLUDE.match(line)
                allowed = shell or stem in ALLOWED_INCLUDERS
                if include and include.group(1) == WINDOW_HEADER and feature is not None:
                    found.append(f"src/{relative}:{number}: the feature folder mainwindow/{feature}/ "
                                 f"includes {WINDOW_HEADER}; the window's adapters live in "
                                 f"mainwindow/{WINDOW_FOLDER}/")
                elif include and include.group(1) == WINDOW_HEADER and not allowed:
                    found.append(f"src/{relative}:{number}: includes {WINDOW_HEADER}; "
                                 "reach the window through a role or a host")
                if shell:
                    continue
                for reach in REACH.finditer(line):
                    found.append(f"src/{relative}:{number}: reaches the data area through the window "
                                 f"(m_form.{reach.group(1)}); use the DataArea given to it")
    return found


USAGE = "usage: check_shell_reach.py SRC_DIR\n"


def main(argv):
    args = argv[1:]
    status = usage_status(args, USAGE)
    if status is not None:
        return status
    found = findings(args[0])
    for line in found:
        print(line)
    if found:
        print("%d reaches into the main window past its adapters" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
