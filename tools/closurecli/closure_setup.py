"""What the closure run tests share: the simulated register over TCP with a day of reports, and
the program folder with its import and export folders and the template MoneyImp.bin."""
import json
import os
import shutil
import struct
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


def one_register_settings(folder, port):
    """vit-manager.ini in the program folder: register 4, "Pokladna v baru", an ECR 512T/512TF on
    the simulated register's TCP port, with the folder's imp and exp as its accounting folders."""
    with open(os.path.join(folder, "vit-manager.ini"), "wb") as f:
        f.write(("[Money]\r\nResetFinReport=1\r\nJournale=0\r\nResetJournale=0\r\nDetail=0\r\n"
                 "ECRCount=1\r\nECR1Number=4\r\nECR1Name=Pokladna v baru\r\nECR1Type=ECR 512T/512TF\r\n"
                 "ECR1IRC=3\r\nECR1TCPIP=1\r\nECR1TCPIPAddr=127.0.0.1\r\nECR1TCPIPPort=%d\r\nECR1TimeOut=300\r\n"
                 "ECR1Import=%s\r\nECR1Export=%s\r\n"
                 % (port, os.path.join(folder, "imp"), os.path.join(folder, "exp"))).encode("cp1250"))


def write_sent_plu(linestream, env, path, code):
    """The sent-PLU file at path holding the one PLU code (card 12, stock 3, 20.00, 21 %)."""
    r = subprocess.run([linestream, "encode", "--mode", "0", path],
                       input="\n".join(["MONEYPLUFILE", code, "12", "3", "2000", "21", "100", "ks", "Chleba",
                                        "", "0", "LASTPLU", ""]).encode("utf-8"),
                       capture_output=True, env=env, timeout=60)
    return r.returncode == 0


def table_rows(path):
    """The rows of a goods-movement table, each a dict of its cells as text."""
    with open(path, "rb") as f:
        data = f.read()
    count, header, size = struct.unpack("<IHH", data[4:12])
    fields, at = [], 32
    while data[at] != 0x0D:
        fields.append((data[at:at + 11].split(b"\0")[0].decode("ascii"), data[at + 16]))
        at += 32
    rows = []
    for r in range(count):
        record, pos, row = data[header + r * size:header + (r + 1) * size], 1, {}
        for name, width in fields:
            row[name] = record[pos:pos + width].decode("cp1250").strip()
            pos += width
        rows.append(row)
    return rows
