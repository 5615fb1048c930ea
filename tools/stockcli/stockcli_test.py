"""stockcli on a data file with one stock card: column operations and the settlement saved in
the data file, the three prints, the sales load against the simulated register (add, replace,
the sale document), a register that is not there, and bad command lines.
Usage: stockcli_test.py STOCKCLI DATAFILE REGSIM_PY SAMPLE_ZFD"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from regsimproc import start_regsim  # noqa: E402

STOCKCLI, DATAFILE, REGSIM, SAMPLE = sys.argv[1:5]

# The sample's card: number 1, "Mouka hladká", kg, PLU 1001 with coefficient 1.5; opening 12.5,
# receipts 100, sales 3.125, physical -0.001, price 19.90.


def report_record(line, code, thousandths):
    """A record of the PLU report without its check bytes (hex)."""
    def bcd(value, digits):
        return str(abs(value)).rjust(digits, "0")
    return ("%02x%02x" % (line & 0xFF, line >> 8) + "00" + bcd(1, 14) + "000000" + bcd(code, 14) +
            ("80" if thousandths < 0 else "00") + bcd(thousandths, 14) + "0" * 18 + "00" + "00" + bcd(0, 14) + "00")


class StockCliTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="stockcli-")
        cls.reg = os.path.join(cls.dir, "register")
        os.mkdir(cls.reg)
        with open(os.path.join(cls.reg, "74.hex"), "w") as f:
            f.write(report_record(1, 1001, 2000) + "\n" + report_record(2, 555, 1000) + "\n")
        with open(os.path.join(cls.reg, "75.hex"), "w") as f:
            f.write(report_record(1, 1001, -1000) + "\n")
        cls.sim, cls.port = start_regsim(REGSIM, cls.reg, "--model", "ECR 904F", "--fiscal")
        cls.data = os.path.join(cls.dir, "set.zfd")
        shutil.copy(SAMPLE, cls.data)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stdin.close()
        assert cls.sim.wait(timeout=10) == 0
        shutil.rmtree(cls.dir, ignore_errors=True)

    def program_dir(self, port):
        folder = tempfile.mkdtemp(dir=self.dir)
        with open(os.path.join(folder, "vit-manager.ini"), "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=sim\n"
                    f"Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort={port}\n"
                    "Conn1TimeOut=300\nConn1TCPIPOnlineProdleva=0\n")
        return folder

    def tool(self, *args, port=None):
        folder = self.program_dir(port or self.port)
        env = dict(os.environ, VITM_PROGRAM_DIR=folder, HOME=folder, XDG_CONFIG_HOME=folder)
        return subprocess.run([STOCKCLI, "--data", self.data, *args], capture_output=True, timeout=60, env=env)

    def card(self, path):
        out = subprocess.run([DATAFILE, path], capture_output=True, text=True, check=True).stdout
        lines = out.splitlines()
        return lines[lines.index("stockcards: 1") + 1].strip()

    def saved(self, *args, port=None):
        out = os.path.join(self.dir, "out.zfd")
        p = self.tool(*args, "--save", out, port=port)
        self.assertEqual(p.returncode, 0, p.stderr)
        return self.card(out)

    def test_column_operations_and_settlement(self):
        cases = [
            (["--zero", "opening"], "0~100000~3125~-1~19900~"),
            (["--zero", "receipts", "--zero", "sales"], "12500~0~0~-1~19900~"),
            (["--balance"], "12500~100000~3125~109375~19900~"),
            (["--settle"], "-1~0~0~0~19900~"),
            (["--balance", "--settle"], "109375~0~0~0~19900~"),
        ]
        for args, tail in cases:
            with self.subTest(args=args):
                self.assertTrue(self.saved(*args).endswith(tail), self.saved(*args))

    def test_prints(self):
        out = os.path.join(self.dir, "print.txt")
        for variant, expected in (("1", b"[1]\r\n[Mouka hladk\xe1]\r\n[kg]\r\n[-0,001]\r\n]"),
                                  ("2", b"[12,500]\r\n[100,000]\r\n[3,125]\r\n[]\r\n]"),
                                  ("3", b"[-109,376]\r\n[-2176,58 K\xe8]\r\n]")):
            with self.subTest(variant=variant):
                p = self.tool("--print", variant, "--out", out)
                self.assertEqual(p.returncode, 0, p.stderr)
                with open(out, "rb") as f:
                    text = f.read()
                self.assertTrue(text.startswith(b"TSKS1\r\n"), text[:40])
                self.assertIn(expected.replace(b",", b"."), text.replace(b",", b"."))

    def test_sales_load(self):
        doc = os.path.join(self.dir, "doc.txt")
        card = self.saved("--load-sales", "daily", "--add", "--doc", doc)
        self.assertTrue(card.endswith("12500~100000~6125~-1~19900~"), card)  # 3.125 + 2 x 1.5
        with open(doc, "rb") as f:
            text = f.read()
        self.assertIn(b"[[~+02BALC~sim]]", text)
        self.assertIn(b"[]\r\n[1001]\r\n", text)
        self.assertIn(b"[2.000]\r\n[     ]\r\n[1]\r\n[Mouka hladk\xe1]\r\n", text)
        self.assertIn(b"[~B~!!!]\r\n[555]\r\n[]\r\n[1.000]\r\n", text)
        card = self.saved("--load-sales", "periodic", "--replace")
        self.assertTrue(card.endswith("12500~100000~-1500~-1~19900~"), card)

    def test_failures(self):
        # A register that is not there: nothing saved, a message.
        out = os.path.join(self.dir, "never.zfd")
        p = self.tool("--zero", "sales", "--load-sales", "daily", "--add", "--save", out, port="1")
        self.assertEqual(p.returncode, 1)
        self.assertIn(b"stockcli:", p.stderr)
        self.assertFalse(os.path.exists(out))
        for args in (["--zero", "all"], ["--load-sales", "daily"], ["--print", "4", "--out", "x"], ["--print", "1"],
                     ["--sort", "price"], ["--frobnicate"]):
            with self.subTest(args=args):
                self.assertEqual(self.tool(*args).returncode, 2)
        p = subprocess.run([STOCKCLI, "--data", os.path.join(self.dir, "missing.zfd")], capture_output=True)
        self.assertEqual(p.returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
