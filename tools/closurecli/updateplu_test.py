"""closurecli update-plu against the simulated register over TCP: the goods list of the
accounting package goes to the register, the sent list is kept, a second run sends nothing,
wrong command lines. Arguments: closurecli, modelexport, regsim.py."""
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from regsimproc import start_regsim  # noqa: E402
from tooltest import check, failures, tool_env  # noqa: E402

TOOL, MODELEXPORT, REGSIM = sys.argv[1], sys.argv[2], sys.argv[3]


def write_dbf(path, fields, rows):
    """A dBase III table, code page 1250 (language byte C8h)."""
    record_size = 1 + sum(f[2] for f in fields)
    header_size = 32 + 32 * len(fields) + 1
    out = bytearray(struct.pack("<BBBBIHH20x", 3, 126, 12, 13, len(rows), header_size, record_size))
    out[29] = 0xC8
    for name, kind, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, decimals)
    out += b"\r"
    for row in rows:
        out += b" "
        for (name, kind, width, decimals), value in zip(fields, row):
            if kind == "N":
                out += ("%*.*f" % (width, decimals, value)).encode("ascii")
            else:
                out += value.encode("cp1250").ljust(width, b" ")[:width]
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


GOODS_FIELDS = [("BARKOD", "C", 20, 0), ("NAZEV", "C", 40, 0), ("PCS0", "N", 12, 2), ("JEDNOTEK", "N", 12, 3)]
GOODS = [("300", "Chléb", 32.5, 12), ("100", "Rohlík", 3.5, 120), ("200", "Houska", 4.2, 2.5)]


def received(capture):
    """The file bytes of the requests and the names in the PLU records, in order."""
    out = []
    with open(capture, encoding="utf-8") as f:
        for line in f:
            frame = json.loads(line)
            if frame.get("dir") != "rx":
                continue
            if frame.get("kind") == "request" and frame.get("file_byte") in ("03", "61", "25", "65"):
                out.append("request " + frame["file_byte"])
            elif frame.get("kind") == "record":
                out.append("record")
    return out


with tempfile.TemporaryDirectory() as tmp:
    env = tool_env(tmp, VITM_PROGRAM_DIR=tmp)
    models = os.path.join(tmp, "models.json")
    subprocess.run([MODELEXPORT, "--output", models], check=True, timeout=60)
    data = os.path.join(tmp, "ecr")
    os.makedirs(data)
    capture = os.path.join(data, "capture.jsonl")
    sim, port = start_regsim(REGSIM, data, "--models", models, "--model", "ECR 512T/512TF", "--capture", capture)
    try:
        export = os.path.join(tmp, "Export")
        os.makedirs(export)
        with open(os.path.join(tmp, "vit-manager.ini"), "w", encoding="cp1250", newline="\r\n") as f:
            f.write("[Money]\nDobZarMode=0\nECRCount=1\nECR1Number=7\nECR1Name=Bar\nECR1Type=ECR 512T/512TF\n"
                    "ECR1TCPIP=1\nECR1TCPIPAddr=127.0.0.1\nECR1TCPIPPort=%s\nECR1TimeOut=3000\n"
                    "ECR1StockActualPLU=1\nECR1Export=%s\n" % (port, export))
        write_dbf(os.path.join(export, "IZBOZI.DBF"), GOODS_FIELDS, GOODS)
        for other in ("IVYRCIS.DBF", "ISKLADY.DBF"):
            open(os.path.join(export, other), "wb").close()

        def run(*args):
            return subprocess.run([TOOL, *args], capture_output=True, env=env, timeout=60)

        comm = os.path.join(tmp, "comm.log")
        r = run("update-plu", "--register", "7", "--now", "2026-12-13T08:00:00", "--gol", comm)
        out = r.stdout.decode("utf-8")
        check(r.returncode == 0, "first update exit 0: %r %r" % (out, r.stderr))
        check("    Spouští se automatická aktualizace PLU v pokladně po automatické uzávěrce" in out.splitlines(),
              "start line: %r" % out)
        check("    Seznam PLU na pokladně \"Bar\" včetně stavu skladu byl úspěšně aktualizován" in out.splitlines(),
              "success line: %r" % out)
        check(received(capture) == ["request 03", "record", "record", "record", "request 65", "record", "record",
                                    "record"], "file 3 in update mode, then 65: %r" % received(capture))
        # File 3 went sorted by its key column, the code: Rohlík (100) first (the register speaks
        # code page 852).
        names = []
        with open(capture, encoding="utf-8") as f:
            frames = [json.loads(line) for line in f]
        for n, frame in enumerate(frames):
            if frame.get("kind") == "request" and frame.get("file_byte") == "03":
                names = [bytes.fromhex(x["hex"])[9:15] for x in frames[n + 1:] if x.get("kind") == "record"][:3]
                break
        check(names == ["Rohlík".encode("cp852"), b"Houska", "Chléb ".encode("cp852")],
              "sorted by code: %r" % names)
        sent = os.path.join(export, "P07PLU.bin")
        r = run("sentplu", sent)
        check(r.returncode == 0 and r.stdout.decode("utf-8").splitlines()[0] == "3 PLU", "sent list: %r" % r.stdout)
        check(not any(os.path.exists(os.path.join(export, n)) for n in ("IZBOZI.DBF", "IVYRCIS.DBF", "ISKLADY.DBF")),
              "goods tables deleted")
        with open(os.path.join(tmp, "vit-managerLog.txt"), encoding="cp1250") as f:
            log = f.read()
        check("13.12.2026  8:00:" in log and "Aktualizace PLU: 100 \"Rohlík\"" in log, "program log: %r" % log)
        check(os.path.exists(comm) and os.path.getsize(comm) > 0, "communication log written")

        # Nothing changed: nothing goes.
        write_dbf(os.path.join(export, "IZBOZI.DBF"), GOODS_FIELDS, GOODS)
        before = len(received(capture))
        r = run("update-plu", "--register", "7")
        check(r.returncode == 0, "second update exit 0")
        check("    Není třeba aktualizovat žádné PLU v pokladně." in r.stdout.decode("utf-8").splitlines(),
              "nothing to send: %r" % r.stdout)
        check(len(received(capture)) == before, "no second send")

        r = run("update-plu", "--register", "8")
        check(r.returncode == 1 and b"no register entry 8" in r.stderr, "unknown register")
        for args in (["update-plu"], ["update-plu", "--register"], ["update-plu", "--register", "x"],
                     ["update-plu", "--register", "7", "--now", "yesterday"],
                     ["update-plu", "--register", "7", "--other", "1"]):
            check(run(*args).returncode == 2, "usage %r" % args)
    finally:
        sim.stdin.close()
        check(sim.wait(timeout=10) == 0, "register ended cleanly")

if failures:
    sys.exit(1)
print("closurecli update-plu: all checks passed")
