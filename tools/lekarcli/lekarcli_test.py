"""lekarcli against the simulated surgery register: the receipt file and its lines, the
clearing question, a second reading in the same second, missing rights, a register that is not
there, the receipt-file list, the insurer list and bad command lines.
Usage: lekarcli_test.py LEKARCLI LINESTREAM REGSIM_PY"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from regsimproc import start_regsim  # noqa: E402

LEKARCLI, LINESTREAM, REGSIM = (sys.argv[1:4] + ["lekarcli", "linestream", "regsim.py"])[:3]
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(REGSIM)), "example")
MODEL = "ECR 22T/24T"
# Two receipts of patient 800101/1234 of insurer 111: start, patient, item (count 1), stamp.
PATIENT = "200000000000000001118001011234"
JOURNAL = ["4000000000001234", PATIENT, "05000000000123450000000000000000000001", "80080315001429",
           "4000000000001235", PATIENT, "05000000000020000000000000000000000001", "80080316001805"]
TITLE = "VIT-Manager v. 3.04.05"


def content(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class LekarCliTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="lekarcli-")
        cls.data = os.path.join(cls.dir, "ecr")
        shutil.copytree(EXAMPLE, cls.data)
        with open(os.path.join(cls.data, "journal.hex"), "w") as f:
            f.write("\n".join(JOURNAL) + "\n")
        cls.sim, port = start_regsim(REGSIM, cls.data, "--model", MODEL)
        cls.ini = cls.write_ini("settings.ini", port)
        cls.dead_ini = cls.write_ini("dead.ini", "1")
        cls.folder = os.path.join(cls.dir, "Lekar")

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

    def tool(self, *args, preexec=None):
        p = subprocess.run([LEKARCLI, *args], capture_output=True, timeout=60, env=self.env(), preexec_fn=preexec)
        return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")

    def read(self, *extra, ini=None):
        return self.tool("read", "--ini", ini or self.ini, "--model", MODEL, *extra)

    def resets(self):
        path = os.path.join(self.data, "resets.log")
        return content(path, "r") if os.path.exists(path) else ""

    def files(self):
        return sorted(os.listdir(self.folder)) if os.path.isdir(self.folder) else []

    def test_1_receipt_file_and_clearing(self):
        before = self.resets()
        rc, out, err = self.read("--clear", "no", "--now", "2008-03-17T14:29:07")
        self.assertEqual(rc, 0, out + err)
        path = os.path.join(self.folder, "Uctenky_20080317_142907.bin")
        self.assertTrue(out.endswith("written " + path + "\n"), out)
        self.assertIn("VIT-Manager: Účtenky z pokladny (elektronický žurnál) byly úspěšně zapsány do souboru \""
                      + path + "\".\\n\\nNyní je nutno již uložená data v pokladně vymazat! "
                      "Přejete si je vymazat? -> no\n", out)
        self.assertEqual(self.resets(), before)
        lines = subprocess.run([LINESTREAM, "decode", path], capture_output=True, text=True).stdout.splitlines()
        self.assertEqual(lines[:17], ["LEKARZURNAL1", "15", "3", "2008", "14", "29", "16", "3", "2008", "18", "5",
                                      "17", "3", "2008", "14", "29", "7"])
        self.assertEqual(lines[-1], "KONECZURNALU")
        self.assertEqual(lines[17], lines[18])  # the header-line count, a pair
        self.assertIn("4000000000001234" + "0" * 24, lines)

        # The same second again: a second file, then Yes clears the journal.
        gol = os.path.join(self.dir, "comm.log")
        rc, out, _ = self.read("--clear", "yes", "--now", "2008-03-17T14:29:07", "--gol", gol)
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.files(), ["Uctenky_20080317_142907.bin", "Uctenky_20080317_142907_2.bin"])
        self.assertEqual(self.resets(), before + "reset 17\n")
        log = content(gol).decode("cp1250")
        self.assertLess(log.index("Zurnal v poradku nacten"), log.index("Ulozeni ukonceno"))
        self.assertLess(log.index("Ulozeni ukonceno"), log.index("Mazu zurnal v kase"))

        rc, out, _ = self.tool("list")
        self.assertEqual(rc, 0)
        rows = [line.split("\t") for line in out.splitlines()]
        self.assertEqual([r[:5] for r in rows],
                         [["1", "15. 3.2008 14:29:00", "16. 3.2008 18:05:00", "17. 3.2008 14:29:07", "200803151429"],
                          ["2", "15. 3.2008 14:29:00", "16. 3.2008 18:05:00", "17. 3.2008 14:29:07", "200803151429"]])

    def test_2_refusals(self):
        # The journal is file 87: denied as a list or in the users file's own "[nn]" tags.
        for extra in (["--rights", "XXXXX-XX"], ["--denied", "3,87"], ["--denied", "87"], ["--denied", "[87]"],
                      ["--denied", "[03][87]"], ["--denied", " 3 , 87 "]):
            rc, out, _ = self.read("--clear", "yes", *extra)
            self.assertEqual(rc, 1, extra)
            self.assertEqual(out, TITLE + ": K této činnosti nemáte přiděleno právo.\n")
        before = self.files()
        for denied in ("[87", "87]", "[8 7]", "[87],[03]", "3,,87", "3;87", "x", "-87", "[87]x", "ALL"):
            rc, out, err = self.read("--clear", "yes", "--denied", denied)
            self.assertEqual((rc, out), (2, ""), denied)
            self.assertIn("usage:", err)
        self.assertEqual(self.files(), before)
        before = self.files()
        rc, out, _ = self.read("--clear", "yes", ini=self.dead_ini)
        self.assertEqual(rc, 1, out)
        self.assertEqual(self.files(), before)

    def test_3_insurers(self):
        self.assertEqual(self.tool("insurers", "--add", "211", "Zaměstnanecká pojišťovna")[0], 0)
        self.assertEqual(self.tool("insurers", "--add", "111", "VZP")[0], 0)
        rc, out, _ = self.tool("insurers", "--add", "0", "Nula")
        self.assertEqual((rc, out), (1, "Zdravotní pojišťovna: Musíte vyplnit kód pojišťovny.\n"))
        rc, out, _ = self.tool("insurers")
        self.assertEqual((rc, out), (0, "111;VZP\n211;Zaměstnanecká pojišťovna\n"))
        self.assertEqual(content(os.path.join(self.folder, "pojistovny.txt")),
                         "111;VZP\r\n211;Zaměstnanecká pojišťovna\r\n".encode("cp1250"))

    def test_4_prints(self):
        path = os.path.join(self.folder, "Uctenky_20080317_142907.bin")
        self.assertTrue(os.path.exists(path))
        rc, out, _ = self.tool("copies", path, "--tag", "1")
        self.assertEqual(rc, 0)
        lines = out.splitlines()
        self.assertEqual(lines[0], "TSKS1F[Courier New,5][Kopie účtenek]")
        self.assertIn("[[~+04B~Období:  15. 3.2008 14:29:00 - 16. 3.2008 18:05:00]]", lines)
        self.assertEqual(lines[-3:], ["][]]", "]]]", "]"])  # two receipts in three columns
        printfile = os.path.join(self.dir, "tisk.tmp")
        rc, out, _ = self.tool("copies", path, "--tag", "6", "--out", printfile)
        self.assertEqual((rc, out), (0, ""))
        data = content(printfile)
        self.assertTrue(data.startswith("TSKS1F[Courier New,9][Elektronický žurnál]\r\n".encode("cp1250")), data[:60])
        self.assertTrue(data.endswith(b"]]]\r\n]\r\n"))
        broken = os.path.join(self.dir, "broken.bin")
        with open(broken, "wb") as f:
            f.write(b"garbage")
        rc, out, _ = self.tool("copies", broken, "--tag", "2")
        self.assertEqual((rc, out), (1, TITLE + ": Chybný formát souboru.\\n\\nPřevod zašifrovaného žurnálu se "
                                         "nezdařil. Soubor musel být dodatečně změněn.\n"))
        # Both readings hold the same two receipts: each counted once.
        rc, out, _ = self.tool("overview", "--from", "1.3.2008", "--to", "31.3.2008", "--insurer", "111")
        self.assertEqual(rc, 0, out)
        lines = out.splitlines()
        self.assertEqual(lines[0], "TSKS1F[Courier New,5][Přehled pro pojišťovnu]")
        self.assertIn("[[~+04B~111 - VZP]]", lines)
        self.assertIn("[[~B~RČ: 800101/1234]]", lines)
        # The decimal separator is the locale's.
        self.assertRegex(out, r"\[\[~B~   PACIENT CELKEM {21}143[.,]45 Kč\]\]\n")
        self.assertEqual(lines[-1], "]]]")
        rc, out, _ = self.tool("overview", "--from", "1.3.2008", "--to", "31.3.2008", "--insurer", "201")
        self.assertEqual((rc, out), (1, TITLE + ": Nebyla nalezena žádná data v zadaném období pro danou "
                                            "zdravotní pojišťovnu.\n"))

    def test_5_bad_command_lines(self):
        for args in ([], ["read"], ["read", "--ini", self.ini], ["read", "--ini", self.ini, "--model", MODEL,
                                                                 "--data", "x.zfd"],
                     ["list", "--clear", "yes"], ["insurers", "--add", "1"], ["other"], ["copies", "x.bin"],
                     ["copies", "x.bin", "--tag", "7"], ["overview", "--from", "1.3.2008"],
                     ["overview", "--from", "31.2.2008", "--to", "1.3.2008"], ["backup"], ["restore", "--to", "x.zip"],
                     ["delete", "--from", "1.1.2008"]):
            self.assertEqual(self.tool(*args)[0], 2, args)

    def test_6_backup_delete_restore(self):
        before = self.files()
        self.assertTrue(before)
        saved = {name: content(os.path.join(self.folder, name)) for name in before}
        target = os.path.join(self.dir, "zaloha.zip")
        rc, out, _ = self.tool("backup", "--to", target)
        self.assertEqual(rc, 0, out)
        self.assertIn("se v pořádku uložila do souboru \"%s\"." % target, out)
        listed = subprocess.run(["unzip", "-Z1", target], capture_output=True, text=True).stdout.split()
        self.assertEqual(sorted(listed), [n for n in before if n.startswith("Uctenky_")])
        self.assertFalse(os.path.exists(os.path.join(self.dir, "ZalohaLekar.tmp")))

        rc, out, _ = self.tool("delete", "--from", "1.1.2008", "--to", "31.12.2008")
        self.assertEqual(rc, 1)
        self.assertIn("Přejete si je skutečně vymazat? -> no", out)
        self.assertEqual(self.files(), before)
        rc, out, _ = self.tool("delete", "--from", "1.1.2008", "--to", "31.12.2008", "--yes")
        self.assertEqual(rc, 0, out)
        self.assertIn("se v pořádku vymazaly.", out)
        self.assertEqual([n for n in self.files() if n.startswith("Uctenky_")], [])

        rc, out, _ = self.tool("restore", "--from", target)
        self.assertEqual(rc, 0, out)
        self.assertIn("Počet obnovených souborů s účtenkami: %d" % len(listed), out)
        self.assertEqual(self.files(), before)
        for name, data in saved.items():
            self.assertEqual(content(os.path.join(self.folder, name)), data, name)

    def test_7_file_size_limit_and_modes(self):
        # A file-size limit (ulimit -f) stops the backup with a message naming the limit, not
        # with SIGXFSZ, and leaves no temporary file; the older backup stays.
        import resource
        self.assertTrue(self.files())
        target = os.path.join(self.dir, "limited.zip")
        with open(target, "wb") as f:
            f.write(b"older backup")
        before = sorted(os.listdir(self.dir))
        rc, out, err = self.tool("backup", "--to", target,
                                 preexec=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100)))
        self.assertEqual(rc, 1, out + err)
        self.assertIn("Při vytváření ZIP souboru došlo k chybě: 25121 File size limit reached", out)
        self.assertEqual(sorted(os.listdir(self.dir)), before)
        self.assertEqual(content(target), b"older backup")
        # Under umask 022 the backup and the restored receipt files are 0644, as unzip makes them.
        os.remove(target)
        rc, out, err = self.tool("backup", "--to", target, preexec=lambda: os.umask(0o022))
        self.assertEqual(rc, 0, out + err)
        self.assertEqual(os.stat(target).st_mode & 0o7777, 0o644)
        receipts = [n for n in self.files() if n.startswith("Uctenky_")]
        for name in receipts:
            os.remove(os.path.join(self.folder, name))
        rc, out, err = self.tool("restore", "--from", target, preexec=lambda: os.umask(0o022))
        self.assertEqual(rc, 0, out + err)
        for name in receipts:
            self.assertEqual(os.stat(os.path.join(self.folder, name)).st_mode & 0o7777, 0o644, name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
