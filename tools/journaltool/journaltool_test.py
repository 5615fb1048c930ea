"""journaltool against the simulated register: journal file and plain text, appending, the
clearing question, a register that is not there, the header test and bad command lines; the
print of a saved journal (whole and receipt copies, refusals) and the open of a journal table
text file (the viewer's lines, the save, a damaged file).
Usage: journaltool_test.py JOURNALTOOL LINKCLI LINESTREAM REGSIM_PY"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from regsimproc import start_regsim  # noqa: E402

JOURNALTOOL, LINKCLI, LINESTREAM, REGSIM = (sys.argv[1:5] + ["journaltool", "linkcli", "linestream", "regsim.py"])[:4]
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(REGSIM)), "example")
MODEL = "ECR 512T/512TF"

# A version-2 journal: one header line, a log-in, one receipt (40 ... 80, its total with a
# continuation line) and a log-out.
JOURNAL = ["ZURNALZEFAMANAGERSOUBOR2", "1", "1", "FIRMA^ABC", "FIRMA^ABC"]
for record in [("30", "PRIHLASENI"), ("40", "PRODEJ"), ("01", "ZS 01"), ("20", "CELKEM", "POJ 111"),
               ("80", "KONEC UCTENKY"), ("31", "ODHLASENI")]:
    raw = record[0] + "0" * 38
    JOURNAL += [raw, raw, record[1], record[1]]
    if len(record) > 2:
        JOURNAL += ["SECOND", record[2], record[2]]
JOURNAL.append("KONECZURNALU")


def srr_file(lines, model=12, fiscal=b"N", key_bytes=(0x10, 0x20, 0x30, 0x41), key=(0x20, 0x10), header=b"",
             count=None):
    """A card-reader file; key is the (start, step) that key_bytes select."""
    def scramble(data):
        out, current = bytearray(), key[0]
        for b in data:
            out.append((b + current) % 256)
            current = (current + key[1]) % 256
        return bytes(out)
    count = len(lines) if count is None else count
    head = bytes([0, 0, *key_bytes, 0, model])
    rest = (b"S0000042" + bytes([0x25, 0x03, 0x14, 0x06, 0x10, 0x20, 0x30]) + fiscal + bytes(6)
            + bytes([count & 0xFF, count >> 8]) + bytes([0x25, 0x03, 0x01, 0x07, 0x08, 0x05])
            + bytes([0x25, 0x03, 0x14, 0x06, 0x09, 0x59]) + header.ljust(384, b"\0"))
    data = head + scramble(rest)
    for line_type, text in lines:
        data += bytes([line_type, len(text)]) + scramble(text)
    return data


PRINT_HEAD = ["[[[TB0W100[LCWMAX000]D[FTFBW050]", "[[~{style}~FIRMA ABC]]", "]]]", "[[]]", "[[]]", "[[]]"]


def content(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class JournalToolTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="journaltool-")
        cls.data = os.path.join(cls.dir, "ecr")
        shutil.copytree(EXAMPLE, cls.data)
        cls.sim, port = start_regsim(REGSIM, cls.data)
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
        return dict(os.environ, VITM_PROGRAM_DIR=cls.dir, HOME=cls.dir, XDG_CONFIG_HOME=cls.dir,
                    XDG_CACHE_HOME=os.path.join(cls.dir, "cache"))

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

    def journal(self, name, lines, mode=0):
        path = os.path.join(self.dir, name)
        p = subprocess.run([LINESTREAM, "encode", "--mode", str(mode), path], input="\n".join(lines) + "\n",
                           capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)
        return path

    def text_file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def print_lines(self, path, *args):
        out = os.path.join(self.dir, "print.txt")
        if os.path.exists(out):
            os.remove(out)
        rc, stdout, err = self.tool("print", path, *args, "--out", out)
        self.assertEqual(rc, 0, stdout + err)
        data = content(out)
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        return data.decode("cp1250").split("\r\n")[:-1]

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

    def test_print_whole_journal(self):
        path = self.journal("whole.zur", JOURNAL)
        self.assertEqual(self.print_lines(path, "--model", MODEL), [
            "TSKS1F[Courier New,5][Elektronický žurnál]",
            "[TB0W100[CCW100]PF+02[[VIT-Manager][#PP/#PT][#DT #TM]]",
            "[[~+08B~Elektronický žurnál]]", "[[]]"] + [line.format(style="+08B") for line in PRINT_HEAD] + [
            "[[[TB0W100[LCW100]D[FTFBW050]", "[[PRIHLASENI]]", "[[PRODEJ]]", "[[ZS 01]]", "[[CELKEM]]",
            "[[POJ 111]]", "[[KONEC UCTENKY]]", "[[ODHLASENI]]", "[[]]", "]]]", "]"])
        # A fiscal set and an enciphered file: the "Povinný subjekt" row; the titles follow the language.
        path = self.journal("fiscal.zur", JOURNAL, mode=1)
        lines = self.print_lines(path, "--model", MODEL, "--fiscal", "--size", "2", "--language", "en")
        self.assertEqual(lines[:8], [
            "TSKS1F[Courier New,9][Electronic journal]",
            "[TB0W100[CCW100]PF-01[[VIT-Manager][#PP/#PT][#DT #TM]]",
            "[[~+04B~Electronic journal]]", "[[]]", "[[[TB0W100[LCWMAX000]D[FTFBW050]",
            "[[~+04B~Taxpayer (DIČ, DKP):]]", "[[~+04B~FIRMA ABC]]", "]]]"])
        # A plain text prints line by line.
        plain = self.text_file("plain.txt", "PRODEJ č.1\r\nCELKEM\r\n".encode("cp1250"))
        self.assertEqual(self.print_lines(plain, "--model", MODEL, "--size", "1")[4:], [
            "[[[TB0W100[LCWMAX000]D[FTFBW050]", "[[PRODEJ č.1]]", "[[CELKEM]]", "]]]", "]"])

    def test_print_receipt_copies_by_size(self):
        path = self.journal("copies.zur", JOURNAL)
        receipt = ["[PA[PRODEJ", "$ZS 01", "$CELKEM", "$POJ 111", "$KONEC UCTENKY"]
        cases = [("0", "5", "PF+02", "+08B", "[[[TB1W100[LTW033,LTW033,LTW034]", "][][]]"),
                 ("1", "7", "PF+00", "+06B", "[[[TB1W100[LTW050,LTW050]", "][]]"),
                 ("2", "9", "PF-01", "+04B", "[[[TB1W100[LTW100]", "]]")]
        for size, font, footer, style, grid, close in cases:
            with self.subTest(size=size):
                # The title follows the language.
                lines = self.print_lines(path, "--model", MODEL, "--copies", "--size", size, "--language", "en")
                self.assertEqual(lines, [
                    f"TSKS1F[Courier New,{font}][Receipt copies]",
                    f"[TB0W100[CCW100]{footer}[[VIT-Manager][#PP/#PT][#DT #TM]]",
                    f"[[~{style}~Receipt copies]]", "[[]]"] + [line.format(style=style) for line in PRINT_HEAD] + [
                    grid] + receipt + [close, "]]]", "]"])

    def test_print_refusals(self):
        masked = self.journal("masked.zur", JOURNAL)
        enciphered = self.journal("enciphered.zur", JOURNAL, mode=1)
        version1 = self.journal("v1.zur", ["ZURNALZEFAMANAGERSOUBOR", "PRODEJ", "PRODEJ", "KONECZURNALU"])
        damaged = JOURNAL[:]
        damaged[8] = "PRIHLASENX"  # the second copy of a main line
        damaged = self.journal("damaged.zur", damaged)
        plain = self.text_file("refused.txt", b"PRODEJ\r\n")
        copies = "Tisk pouze kopií účtenek lze ze zašifrovaně uloženého žurnálu"
        cases = [(masked, ["--model", MODEL, "--fiscal"], "Toto je žurnál vyčtený z nefiskálního modelu"),
                 (enciphered, ["--data", self.set], "Toto je žurnál vyčtený z fiskálního modelu"),
                 (plain, ["--model", MODEL, "--copies"], copies),
                 (version1, ["--model", MODEL, "--copies"], copies),
                 (damaged, ["--model", MODEL], "Převod zašifrovaného žurnálu se nezdařil. Soubor musel být "
                                               "dodatečně změněn.\n\nChybný formát souboru.")]
        out = os.path.join(self.dir, "refused-print.txt")
        for path, args, message in cases:
            with self.subTest(path=os.path.basename(path), args=args):
                rc, stdout, _ = self.tool("print", path, *args, "--out", out)
                self.assertEqual(rc, 2)
                self.assertTrue(stdout.startswith("warning: " + message), stdout)
                self.assertFalse(os.path.exists(out))
        # The whole print of a version-1 file works: no header, no "]]]" after the opened table.
        lines = self.print_lines(version1, "--model", MODEL)
        self.assertEqual(lines[4:], ["[[[TB0W100[LCWMAX000]D[FTFBW050]", "[[[TB0W100[LCW100]D[FTFBW050]",
                                     "[[PRODEJ]]", "[[]]", "]]]", "]"])

    def test_print_journal_read_from_register(self):
        path = os.path.join(self.dir, "register.zur")
        rc, stdout, err = self.read(path, "--sifra", "1")
        self.assertEqual(rc, 0, stdout + err)
        whole = self.print_lines(path, "--data", self.set)
        # Title lines, an empty header table, the body's five records and the end.
        self.assertEqual(len(whole), 4 + 5 + 1 + 5 + 3)
        self.assertEqual(whole[4:10], ["[[[TB0W100[LCWMAX000]D[FTFBW050]", "]]]", "[[]]", "[[]]", "[[]]",
                                       "[[[TB0W100[LCW100]D[FTFBW050]"])
        self.assertIn("PECIVO", whole[11])
        # Log-in, sale and log-out but no receipt: an empty grid row in every size.
        for size, close in (("0", "][][]]"), ("1", "][]]"), ("2", "]]")):
            with self.subTest(size=size):
                copies = self.print_lines(path, "--data", self.set, "--copies", "--size", size)
                self.assertEqual(copies[-4:], ["[[", close, "]]]", "]"])

    def test_open_shows_and_saves_every_line(self):
        sale = "01000000001990000101"
        insured = "20" + "00000000001990" + "0111" + "2345678901" + "0" * 10
        table = self.text_file("table.txt", f"{sale};1\r\n{insured};2\r\n".encode())
        cache = os.path.join(self.dir, "cache")
        rc, stdout, err = self.tool("open", table, "--data", self.set)
        self.assertEqual(rc, 0, stdout + err)
        shown = stdout.splitlines()
        # The department's name comes from the set; the total has its insurer line under it.
        self.assertEqual(len(shown), 3, stdout)
        self.assertIn("PECIVO", shown[0])
        self.assertIn("CELKEM", shown[1])
        self.assertIn("POJIŠŤOVNA:  111", shown[2])
        saved = "".join(line + "\r\n" for line in shown).encode("cp1250")

        target = os.path.join(self.dir, "readable.txt")
        rc, stdout, _ = self.tool("open", table, "--data", self.set, "--save", target)
        self.assertEqual(rc, 0)
        self.assertEqual(stdout.splitlines()[3:], ["progress: Ukládám žurnál, 3 steps",
                         f'information: Elektronický žurnál byl úspěšně zapsán do souboru "{target}".'])
        self.assertEqual(content(target), saved)
        # An existing target: left alone unless told, then appended to or overwritten.
        for existing, expected_rc, expected in ((None, 1, saved), ("append", 0, saved + saved),
                                                ("overwrite", 0, saved)):
            with self.subTest(existing=existing):
                extra = ["--existing", existing] if existing else []
                rc, stdout, _ = self.tool("open", table, "--data", self.set, "--save", target, *extra)
                self.assertEqual(rc, expected_rc)
                self.assertIn(f'choice: Byl nalezen již existující soubor "{target}". -> {existing or "cancel"}',
                              stdout)
                self.assertEqual(content(target), expected if existing else saved)
        # The decoded text waited in the user's cache folder and is gone.
        folders = [root for root, _, _ in os.walk(cache)]
        self.assertGreater(len(folders), 1)
        self.assertEqual([f for _, _, files in os.walk(cache) for f in files], [])

    def test_open_damaged_file(self):
        table = self.text_file("damaged-table.txt", b"01000000001990000101;1\r\n01000000001990000101\r\n")
        target = os.path.join(self.dir, "never.txt")
        rc, stdout, _ = self.tool("open", table, "--model", MODEL, "--save", target)
        self.assertEqual(rc, 2)
        self.assertEqual(stdout.splitlines(), [
            "warning: Neznámý formát souboru k importu: (#22:chybný formát vstupního souboru "
            "(řádek 2: chybný počet polí))"])
        self.assertFalse(os.path.exists(target))

    def test_card_reader_file(self):
        card = self.text_file("karta.srr", srr_file([(0x40, b"UCTENKA"), (0x20, b"CELKEM\xff\x0512.50 A"),
                                                     (0x80, b"")], header=b"FIRMA".ljust(24) + b"ULICE 1"))
        rc, stdout, _ = self.tool("srr-info", card)
        self.assertEqual(rc, 0)
        self.assertEqual(stdout.splitlines(), [f"file\t{card}", "model\tECR  512TF", "serial\tS0000042",
                                               "created\tpátek 14.03.2025 10:20:30", "first\tsobota 01.03.2025 08:05",
                                               "last\tpátek 14.03.2025 09:59", "count\t3"])
        out = os.path.join(self.dir, "karta.zur")
        copy = os.path.join(self.dir, "SRR_Files", "karta.srr")
        rc, stdout, _ = self.tool("srr", card, "--out", out)
        self.assertEqual(rc, 0, stdout)
        self.assertEqual(stdout, f'information: Obsah elektronického žurnálu se v pořádku převedl do souboru "{out}".\n')
        self.assertEqual(content(copy), content(card))
        # The total of a 512TF gets 7 blanks before its last 11 characters.
        total = "CELKEM     12.50 A"
        total = total[:-11] + " " * 7 + total[-11:]
        header = ["FIRMA".ljust(24), "ULICE 1", "", "", "", "", ""]
        expected = ["ZURNALZEFAMANAGERSOUBOR2", "7", "7"]
        for line in header + ["40", "UCTENKA", "20", total, "80", ""]:
            expected += [line, line]
        decoded = subprocess.run([LINESTREAM, "decode", "--mode", "0", out], capture_output=True, text=True)
        self.assertEqual(decoded.stdout.splitlines(), expected + ["KONECZURNALU"])
        # The journal file prints like any other.
        self.assertIn("[[" + total + "]]", self.print_lines(out, "--model", MODEL))
        # An existing target stays unless overwriting is asked for.
        before = content(out)
        rc, stdout, _ = self.tool("srr", card, "--out", out, "--show")
        self.assertEqual(rc, 1)
        self.assertIn("-> no", stdout)
        rc, stdout, _ = self.tool("srr", card, "--out", out, "--existing", "overwrite", "--show")
        self.assertEqual(rc, 0)
        # The question (three lines with its blank line), then the viewer's lines.
        self.assertEqual(stdout.splitlines()[2], "Přepsat původní obsah souboru načteným žurnálem? -> yes")
        self.assertEqual(stdout.splitlines()[3:], header + ["", "UCTENKA", total, ""])
        self.assertEqual(content(out), before)

    def test_card_reader_failures(self):
        out = os.path.join(self.dir, "kept.zur")
        with open(out, "wb") as f:
            f.write(b"old journal")
        whole = srr_file([(0x40, b"UCTENKA")])
        cases = [("short head", whole[:30]), ("short header", whole[:300]),
                 ("line count past the end", srr_file([(0x40, b"UCTENKA")], count=2)),
                 ("text past the end", whole[:-1])]
        for name, data in cases:
            with self.subTest(name):
                card = self.text_file("cut.srr", data)
                rc, stdout, _ = self.tool("srr", card, "--out", out, "--existing", "overwrite")
                self.assertEqual(rc, 2)
                self.assertTrue(stdout.startswith(f'question: Byl nalezen již existující soubor "{out}".'), stdout)
                self.assertIn(f'warning: Při převodu do souboru "{out}" s došlo k chybě: soubor je zkrácený, má jen '
                              f'{len(data)} bajtů', stdout)
                self.assertEqual(content(out), b"old journal")
        bad = self.text_file("bad.srr", srr_file([], fiscal=b"Q"))
        rc, stdout, _ = self.tool("srr-info", bad)
        self.assertEqual((rc, stdout), (2, f'warning: Při načtení souboru "{bad}" s došlo k chybě: Chybný byte pro '
                                           'fikální/nefiskální verzi (51)\n'))
        # A fiscal card with the fallback key gives an enciphered journal.
        fiscal = self.text_file("fiscal.srr", srr_file([(0x45, b"VKLAD")], fiscal=b"F", model=7,
                                                       key_bytes=(0, 5, 0, 3), key=(0xA5, 0x13)))
        target = os.path.join(self.dir, "fiscal.zur")
        rc, stdout, _ = self.tool("srr", fiscal, "--out", target)
        self.assertEqual(rc, 0, stdout)
        self.assertEqual(self.tool("header", target)[1], "enciphered=1 magic=ZURNALZEFAMANAGERSOUBOR2\n")
        decoded = subprocess.run([LINESTREAM, "decode", "--mode", "1", target], capture_output=True, text=True)
        # A short "45" line: the 7 blanks go after its type.
        self.assertEqual(decoded.stdout.splitlines()[-3:], [" " * 7 + "VKLAD", " " * 7 + "VKLAD", "KONECZURNALU"])

    def test_bad_command_lines(self):
        journal = self.journal("any.zur", JOURNAL)
        for args in ([], ["header"], ["read", "--ini", self.ini], ["read", "--ini", self.ini, "--data", self.set,
                     "--out", "x", "--language", "fr"], ["read", "--ini", self.ini, "--data", self.set, "--out"],
                     ["print", journal, "--model", MODEL], ["print", journal, "--out", "x"],
                     ["print", journal, "--model", MODEL, "--data", self.set, "--out", "x"],
                     ["print", journal, "--data", self.set, "--fiscal", "--out", "x"],
                     ["print", journal, "--model", MODEL, "--size", "3", "--out", "x"],
                     ["print", journal, "--model", MODEL, "--language", "fr", "--out", "x"],
                     ["open", journal], ["open", journal, "--model", MODEL, "--existing", "append"],
                     ["open", journal, "--model", MODEL, "--save", "x", "--existing", "cancel"],
                     ["open", journal, "--model", MODEL, "--save"], ["open"],
                     ["srr-info"], ["srr", journal], ["srr", journal, "--out", "x", "--existing", "append"],
                     ["srr", journal, "--out"]):
            rc, _, err = self.tool(*args)
            self.assertEqual(rc, 2, args)
            self.assertIn("usage", err)
        # A file or model that is not there.
        for args in (["print", os.path.join(self.dir, "missing.zur"), "--model", MODEL, "--out", "x"],
                     ["print", journal, "--model", "ECR 999", "--out", "x"],
                     ["open", os.path.join(self.dir, "missing.txt"), "--model", MODEL]):
            rc, _, err = self.tool(*args)
            self.assertEqual(rc, 2, args)
            self.assertIn("journaltool: ", err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
