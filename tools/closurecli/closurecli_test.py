"""Runs closurecli on files made by other means: an index packed with Python's struct module,
a closure file and a sent-PLU file encoded by the linestream tool. Arguments: the closurecli
and linestream programs."""
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL, LINESTREAM = sys.argv[1], sys.argv[2]
run = runner(TOOL)


def encode(path, mode, lines, env):
    text = "".join(l + "\n" for l in lines).encode("utf-8")
    r = subprocess.run([LINESTREAM, "encode", "--mode", str(mode), path], input=text, capture_output=True,
                       env=env, timeout=60)
    assert r.returncode == 0, r.stderr


def days(y, mo, d, h, mi, s):
    import datetime
    delta = datetime.datetime(y, mo, d, h, mi, s) - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


with tempfile.TemporaryDirectory() as tmp:
    env = tool_env(tmp, VITM_PROGRAM_DIR=tmp)
    index = os.path.join(tmp, "Uzaverky.bin")
    records = [(5, days(2009, 2, 3, 7, 4, 9), 1234.5, 98765.432, 0, 0),
               (12, days(2024, 12, 31, 23, 59, 59) - 1e-6 / 86400, 0.0, -0.01, -1, 1),
               (5, days(2025, 1, 1, 0, 0, 0), 10.0, 20.0, 6, 1)]
    with open(index, "wb") as f:
        f.write(b"".join(struct.pack("<IdddiB3x", *r) for r in records))

    r = run(["list"], env)
    check(r.returncode == 0, "list exit 0: %r" % r.stderr)
    check(r.stdout.decode("utf-8").splitlines() == [
        "5\t2009-02-03 07:04:09\t1234.50\t98765.43\t0\t0\tUzaverky/P05_090203_070409.uzv",
        "12\t2024-12-31 23:59:59\t0.00\t-0.01\t-1\t1\tUzaverky/P12_241231_235959.uzv",
        "5\t2025-01-01 00:00:00\t10.00\t20.00\t6\t1\tUzaverky/P05_250101_000000.uzv"], "list lines: %r" % r.stdout)
    r = run(["list", "--register", "5"], env)
    check(len(r.stdout.splitlines()) == 2 and r.returncode == 0, "list of one register")

    # A copy cut inside its last record: the whole records, then the error.
    with open(index, "ab") as f:
        f.write(b"\x01\x02\x03")
    r = run(["list"], env)
    check(r.returncode == 1, "broken tail exit 1")
    check(len(r.stdout.splitlines()) == 3, "broken tail keeps the records")
    check("3 bajt" in r.stderr.decode("utf-8"), "broken tail named: %r" % r.stderr)
    os.remove(index)
    r = run(["list"], env)
    check(r.returncode == 0 and r.stdout == b"", "no index: empty list")

    # A fiscal closure file: enciphered, two sections, then the journal ends the walk.
    closure = os.path.join(tmp, "P05.uzv")
    encode(closure, 1, ["MONEYUZAVERKA2", "Uzávěrka", "~FILE70", "Finanční", "1", "x", "2",
                        "3|4|1234567|0|0|0|", "1|2|500|0|0|0|", "~FILE74", "PLU", "0", "0",
                        "~ZURNAL", "KONECZURNALU", "~FILE72", "Odd", "0", "1", "1|2|3|", "~FILE0"], env)
    r = run(["sections", closure], env)
    check(r.returncode == 0, "sections exit 0: %r" % r.stderr)
    check(r.stdout.decode("utf-8").splitlines() == [
        "version 3", "~FILE70 2", "3|4|1234567|0|0|0|", "1|2|500|0|0|0|", "~FILE74 0"], "sections: %r" % r.stdout)
    encode(closure, 0, ["MONEYUZAVERKA", "t", "~FILE70", "F", "0", "3", "1|1|1|0|0|0|"], env)
    r = run(["sections", closure], env)
    check(r.returncode == 1, "short closure file exit 1")
    check(r.stdout.decode("utf-8").splitlines() == ["version 1", "~FILE70 1", "1|1|1|0|0|0|"], "rows before the error")
    check("Při načítání finančních zpráv došlo k chybě" in r.stderr.decode("utf-8"), "load message")
    encode(closure, 0, ["MONEYPLUFILE", "LASTPLU"], env)
    r = run(["sections", closure], env)
    check(r.returncode == 1 and r.stdout == b"version 0\n", "not a closure file")
    check("není ve správném formátu" in r.stderr.decode("utf-8"), "format message")

    # Sent-PLU files.
    plu = os.path.join(tmp, "P03PLU.bin")
    encode(plu, 0, ["MONEYPLUFILE", "8594001", "12", "3", "1990", "21", "U1", "ks", "Čaj zelený", "", "0",
                    "LASTPLU"], env)
    r = run(["sentplu", plu], env)
    check(r.returncode == 0, "sentplu exit 0")
    check(r.stdout.decode("utf-8").splitlines() == ["1 PLU", "8594001\t12\t3\t1990\t21\tU1\tks\tČaj zelený\t\t0"],
          "sentplu lines: %r" % r.stdout)
    encode(plu, 0, ["MONEYPLU", "LASTPLU"], env)
    r = run(["sentplu", plu], env)
    check(r.returncode == 1 and r.stdout == b"0 PLU\n", "old magic")
    check("Neznámý formát souboru." in r.stderr.decode("utf-8"), "format message of the PLU file")

    # Prints of one stored closure into a file instead of the viewer.
    with open(index, "wb") as f:
        f.write(struct.pack("<IdddiB3x", 5, days(2009, 2, 3, 7, 4, 9), 1.0, 2.0, 0, 0))
    os.makedirs(os.path.join(tmp, "Uzaverky"), exist_ok=True)
    closure = os.path.join(tmp, "Uzaverky", "P05_090203_070409.uzv")
    encode(closure, 0, ["MONEYUZAVERKA2", "t", "~FILE70", "Finanční", "1", "x", "1", "3|4|1234567|",
                        "~ZURNAL", "4000", "4000", "ÚČTENKA", "ÚČTENKA",
                        "1000", "1000", "KARTA1    123456 00000000012.50", "KARTA1    123456 00000000012.50",
                        "8000", "8000", "KONEC", "KONEC", "KONECZURNALU", "~FILE0"], env)
    out = os.path.join(tmp, "tisk.txt")
    r = run(["print", "journal", "--record", "1", "--register", "5", "--size", "2", "--out", out], env)
    check(r.returncode == 0, "print journal exit 0: %r" % r.stderr)
    data = open(out, "rb").read() if os.path.exists(out) else b""
    check(b"[[\xda\xc8TENKA]]\r\n" in data, "journal print in code page 1250 with CR LF: %r" % data[:200])
    check(data.startswith("TSKS1F[Courier New,9][Elektronický žurnál]\r\n".encode("cp1250")), "large size")
    os.remove(out)
    r = run(["print", "cards", "--record", "1", "--out", out], env)
    check(r.returncode == 0 and b"[[123456][12" in open(out, "rb").read(), "card payments print")
    os.remove(out)
    r = run(["print", "financial", "--record", "1", "--register", "6", "--out", out], env)
    check(r.returncode == 1 and not os.path.exists(out), "a record of another register: exit 1, no file")
    r = run(["print", "copies", "--record", "2", "--out", out], env)
    check(r.returncode == 1 and not os.path.exists(out), "no such record: exit 1, no file")
    os.remove(closure)
    r = run(["print", "financial", "--record", "1", "--out", out], env)
    check(r.returncode == 1 and "Nebyl nalezen soubor" in r.stderr.decode("utf-8") and not os.path.exists(out),
          "missing closure file: %r" % r.stderr)

    # Reports over closures: register 5 twice, register 7 once, newest last in the index.
    multi = [(5, days(2020, 3, 1, 20, 0, 0), 1.0, 0.0, 0, 0), (7, days(2020, 3, 2, 20, 0, 0), 2.0, 0.0, 0, 0),
             (5, days(2020, 3, 3, 20, 0, 0), 3.0, 0.0, 0, 0)]
    with open(index, "wb") as f:
        f.write(b"".join(struct.pack("<IdddiB3x", *r) for r in multi))
    names = ["P05_200301_200000.uzv", "P07_200302_200000.uzv", "P05_200303_200000.uzv"]
    for n, name in enumerate(names, 1):
        encode(os.path.join(tmp, "Uzaverky", name), 0,
               ["MONEYUZAVERKA2", "t", "~FILE74", "PLU", "0", "2", "1|Rohlík^bílý|%d00|200|1.500|" % n,
                "2|Chléb|100|300|0.250|", "~FILE83", "H", "0", "1", "24|0|0|%d|1|" % n, "~FILE0"], env)
    def text(path):
        return open(path, "rb").read().decode("cp1250")
    r = run(["print", "plu", "--period", "2020-03-01 20:00:00", "2020-03-03 20:00:00", "--out", out], env)
    check(r.returncode == 0, "plu over a period: %r" % r.stderr)
    plu_text = text(out)
    check("TSKS1[Prodej PLU]\r\n" in plu_text, "plu title")
    check(re.search(r"\[\[Rohlík bílý\]\[200\]\[6[.,]00 Kč\]\[4[.,]500\]\[\]\]\r\n"
                    r"\[\[Chléb\]\[300\]\[3[.,]00 Kč\]\[0[.,]750\]\[\]\]", plu_text), "plu lines: %r" % plu_text)
    check(re.search(r"\[\[CELKEM\]\[\]\[9[.,]00 Kč\]\[5[.,]250\]\[\]\]", plu_text), "plu total")
    check(" do: " in plu_text, "a span of closures")
    # The same period in the form with "T" that --now takes.
    r = run(["print", "plu", "--period", "2020-03-01T20:00:00", "2020-03-03T20:00:00", "--out", out], env)
    check(r.returncode == 0 and text(out) == plu_text, "plu over a period given with T: %r" % r.stderr)
    r = run(["print", "hourly", "--period", "2020-03-02 00:00:00", "2020-03-31 00:00:00", "--register", "5",
             "--out", out], env)
    check(r.returncode == 0 and re.search(r"\[\[24\. \(23:00 - 23:59\)\]\[0[.,]03 Kč\]\[1\]\[\]\]", text(out)),
          "hourly of register 5 in the period: %r" % r.stderr)
    r = run(["print", "operators", "--record", "2", "--out", out], env)
    check(r.returncode == 0 and "TSKS1[Prodej obsluhy]" in text(out) and "Obsluha" not in text(out),
          "operators of one closure without operator data")
    os.remove(out)
    r = run(["print", "turnover", "--period", "2021-01-01 00:00:00", "2021-12-31 00:00:00", "--out", out], env)
    check(r.returncode == 1 and "Nebyla nalezena žádná uzávěrka v tomto období." in r.stderr.decode("utf-8")
          and not os.path.exists(out), "no closure in the period")
    os.remove(os.path.join(tmp, "Uzaverky", names[1]))
    r = run(["print", "turnover", "--period", "2020-01-01 00:00:00", "2020-12-31 00:00:00", "--out", out], env)
    check(r.returncode == 1 and "P07_200302_200000.uzv\" z uloženými finančními zprávami uzávěrky z"
          in r.stderr.decode("utf-8") and not os.path.exists(out), "missing file: %r" % r.stderr)
    for args in (["print", "plu", "--out", "x"], ["print", "plu", "--record", "0", "--out", "x"]):
        check(run(args, env).returncode == 2, "usage %r" % args)

    for args in (["print", "journal", "--record", "1"], ["print", "other", "--record", "1", "--out", "x"],
                 ["print", "journal", "--period", "2009-01-01 00:00:00", "2009-12-31 23:59:59", "--out", "x"],
                 ["print", "journal", "--record", "1", "--size", "3", "--out", "x"],
                 ["print", "journal", "--record", "1", "--period", "a", "b", "--out", "x"]):
        check(run(args, env).returncode == 2, "usage %r" % args)

    for args in ([], ["list", "--register"], ["list", "--register", "x"], ["sections"], ["sentplu", "a", "b"],
                 ["other"]):
        check(run(args, env).returncode == 2, "usage %r" % args)

if failures:
    sys.exit(1)
print("closurecli: all checks passed")
