"""journaltool against the simulated register: journal file and plain text, appending, the
clearing question, a register that is not there, the header test and bad command lines.
Usage: journaltool_test.py JOURNALTOOL LINKCLI LINESTREAM REGSIM_PY"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

JOURNALTOOL, LINKCLI, LINESTREAM, REGSIM = (sys.argv[1:5] + ["journaltool", "linkcli", "linestream", "regsim.py"])[:4]
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(REGSIM)), "example")


def content(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class JournalToolTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="journaltool-")
        cls.data = os.path.join(cls.dir, "ecr")
        shutil.copytree(EXAMPLE, cls.data)
        cls.sim = subprocess.Popen([sys.executable, REGSIM, "--data", cls.data, "--tcp", "0",
                                    "--exit-on-stdin-eof"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = cls.sim.stdout.readline()
        assert ready.startswith("READY"), ready
        port = ready.split("port=")[1].split()[0]
        cls.ini = cls.write_ini("settings.ini", port)
        cls.dead_ini = cls.write_ini("dead.ini", "1")
        cls.set = os.path.join(cls.dir, "set.zfd")
        rc = subprocess.run([LINKCLI, "--ini", cls.ini, "--model", "ECR 512T/512TF", "--receive", "1",
                             "--save", cls.set], capture_output=True, env=cls.env(), timeout=60).returncode
        assert rc == 0, rc

    @classmethod
    def write_ini(cls, name, port):
        path = os.path.join(cls.dir, name)
        with open(path, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=sim\n"
                    f"Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort={port}\n"
                    "Conn1TimeOut=300\nConn1TCPIPOnlineProdleva=0\n")
        return path

    @classmethod
    def env(cls):
        return dict(os.environ, VITM_PROGRAM_DIR=cls.dir, HOME=cls.dir, XDG_CONFIG_HOME=cls.dir)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stdin.close()
        assert cls.sim.wait(timeout=10) == 0
        shutil.rmtree(cls.dir, ignore_errors=True)

    def tool(self, *args):
        p = subprocess.run([JOURNALTOOL, *args], capture_output=True, timeout=60, env=self.env())
        return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")

    def read(self, out, *extra, ini=None):
        return self.tool("read", "--ini", ini or self.ini, "--data", self.set, "--out", out, *extra)

    def resets(self):
        path = os.path.join(self.data, "resets.log")
        return content(path, "r") if os.path.exists(path) else ""

    def test_journal_file(self):
        out = os.path.join(self.dir, "journal.zur")
        rc, stdout, err = self.read(out, "--sifra", "1")
        self.assertEqual(rc, 0, stdout + err)
        self.assertIn("information: Elektronický žurnál byl úspěšně zapsán do souboru", stdout)
        rc, stdout, _ = self.tool("header", out)
        self.assertEqual((rc, stdout), (0, "enciphered=0 magic=ZURNALZEFAMANAGERSOUBOR2\n"))
        lines = subprocess.run([LINESTREAM, "decode", out], capture_output=True, text=True).stdout.splitlines()
        self.assertEqual(lines[:3], ["ZURNALZEFAMANAGERSOUBOR2", "0", "0"])
        self.assertEqual(lines[-1], "KONECZURNALU")
        # Five records without continuation lines: four lines each.
        self.assertEqual(len(lines), 3 + 5 * 4 + 1)
        self.assertEqual(lines[3], "3026030500090701" + "0" * 24)
        # An existing journal file: "cancel" is No to the overwrite question.
        rc, stdout, _ = self.read(out, "--sifra", "1")
        self.assertEqual(rc, 2)
        self.assertIn("question: Byl nalezen již existující soubor", stdout)

    def test_plain_text_and_appending(self):
        out = os.path.join(self.dir, "journal.txt")
        rc, stdout, err = self.read(out, "--language", "en", "--sifra", "1")
        self.assertEqual(rc, 0, stdout + err)
        first = content(out)
        self.assertEqual(first.count(b"\r\n"), 5)
        self.assertNotIn(b"\n", first.replace(b"\r\n", b""))
        self.assertIn(b"PECIVO", first)  # the department's name from the register
        rc, stdout, _ = self.read(out, "--language", "en", "--existing", "append")
        self.assertEqual(rc, 0)
        self.assertEqual(content(out), first + first)
        rc, stdout, _ = self.read(out, "--language", "en", "--existing", "cancel")
        self.assertEqual(rc, 2)
        self.assertEqual(content(out), first + first)

    def test_clearing_question(self):
        before = self.resets()
        out = os.path.join(self.dir, "no.txt")
        rc, stdout, _ = self.read(out, "--clear", "no")
        self.assertEqual(rc, 0)
        self.assertIn("question: Elektronický žurnál byl úspěšně zapsán", stdout)
        self.assertIn("-> no", stdout)
        self.assertEqual(self.resets(), before)
        gol = os.path.join(self.dir, "comm.log")
        rc, stdout, _ = self.read(os.path.join(self.dir, "yes.txt"), "--clear", "yes", "--gol", gol)
        self.assertEqual(rc, 0)
        self.assertEqual(self.resets(), before + "reset 17\n")
        log = content(gol).decode("cp1250")
        self.assertIn("Zurnal v poradku nacten", log)
        self.assertLess(log.index("Ulozeni ukonceno"), log.index("Mazu zurnal v kase"))

    def test_register_not_there(self):
        out = os.path.join(self.dir, "dead.txt")
        rc, stdout, err = self.read(out, ini=self.dead_ini)
        self.assertEqual(rc, 1, stdout + err)
        self.assertFalse(os.path.exists(out))

    def test_header_of_other_files(self):
        plain = os.path.join(self.dir, "plain.txt")
        with open(plain, "wb") as f:
            f.write(b"PRODEJ\r\n")
        for path in (plain, os.path.join(self.dir, "missing.zur")):
            self.assertEqual(self.tool("header", path)[:2], (0, "enciphered=0 magic=\n"))

    def test_bad_command_lines(self):
        for args in ([], ["header"], ["read", "--ini", self.ini], ["read", "--ini", self.ini, "--data", self.set,
                     "--out", "x", "--language", "fr"], ["read", "--ini", self.ini, "--data", self.set, "--out"]):
            rc, _, err = self.tool(*args)
            self.assertEqual(rc, 2, args)
            self.assertIn("usage", err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
