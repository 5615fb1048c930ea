"""What the closure run tests share: the simulated register over TCP with a day of reports, and
the program folder with its import and export folders and the template MoneyImp.bin."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from regsimproc import start_regsim  # noqa: E402
from tooltest import tool_env  # noqa: E402


class Register:
    """regsim.py over TCP on a free port, IRC 3, applying resets, with the reports in data."""

    def __init__(self, regsim, data):
        self.process, port = start_regsim(regsim, data, "--apply-resets", "--irc", "3", "--reports",
                                          os.path.join(data, "reports.json"), text=False, stderr=subprocess.PIPE)
        self.port = int(port)

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()


def closure_folders(tmp, template):
    """(program, data, env): the program folder with imp, exp and MoneyImp.bin, the register's
    folder with its reports, and the environment that points the tool at the program folder."""
    program = os.path.join(tmp, "program")
    data = os.path.join(tmp, "register")
    for folder in (program, data, os.path.join(program, "imp"), os.path.join(program, "exp")):
        os.mkdir(folder)
    shutil.copy(template, os.path.join(program, "MoneyImp.bin"))
    env = tool_env(tmp, VITM_PROGRAM_DIR=program)
    with open(os.path.join(data, "reports.json"), "w") as f:
        json.dump({"70": [["3", "4", "", "250075", "", ""]],
                   "74": [["1", "", "3000", "100", "1.500", "", ""]]}, f)
    return program, data, env
