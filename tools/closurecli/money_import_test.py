"""Runs `closurecli money-import` as a closure would write the goods-movement table, and reads
the table back with a small dBase reader of its own. Arguments: the closurecli and linestream
programs and the template MoneyImp.bin the build made."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL, LINESTREAM, TEMPLATE = sys.argv[1], sys.argv[2], sys.argv[3]
run = runner(TOOL)


def read_dbf(path):
    """(fields, rows) of a dBase III table: rows as lists of stripped texts, deleted ones left out."""
    with open(path, "rb") as f:
        data = f.read()
    count, header, size = struct.unpack("<IHH", data[4:12])
    fields = []
    at = 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("ascii")
        fields.append((name, chr(data[at + 11]), data[at + 16], data[at + 17]))
        at += 32
    rows = []
    for r in range(count):
        record = data[header + r * size:header + (r + 1) * size]
        if record[:1] == b"*":
            continue
        cells, pos = [], 1
        for _, _, width, _ in fields:
            cells.append(record[pos:pos + width].decode("cp1250").strip())
            pos += width
        rows.append(cells)
    return fields, rows


with tempfile.TemporaryDirectory() as tmp:
    env = tool_env(tmp, VITM_PROGRAM_DIR=tmp)
    imports = os.path.join(tmp, "imp")
    exports = os.path.join(tmp, "exp")
    os.mkdir(imports)
    os.mkdir(exports)
    with open(os.path.join(tmp, "vit-manager.ini"), "wb") as f:
        f.write(("[Money]\r\nECRCount=1\r\nECR1Number=7\r\nECR1Name=Bar\r\nECR1Type=ECR 707T/707TF\r\n"
                 "ECR1Import=%s\r\nECR1Export=%s\r\n" % (imports, exports)).encode("cp1250"))
    r = subprocess.run([LINESTREAM, "encode", "--mode", "0", os.path.join(exports, "P07PLU.bin")],
                       input="\n".join(["MONEYPLUFILE", "8594001", "12", "3", "2420", "21", "000123", "ks",
                                        "Čaj zelený", "Čaj", "30", "LASTPLU", ""]).encode("utf-8"),
                       capture_output=True, env=env, timeout=60)
    assert r.returncode == 0, r.stderr
    rows = os.path.join(tmp, "rows.txt")
    with open(rows, "wb") as f:
        f.write(b"1|x|4840|8594001|2.000|\r\n2|y|999|777|1.000|\r\n3|z|0|8594001|0.000|\r\n")

    # No template beside the program: the closure stops, nothing is written.
    r = run(["money-import", "--register", "7", "--rows", rows, "--now", "2009-02-03T07:04:09"], env)
    check(r.returncode == 1 and r.stdout == b"", "without a template exit 1: %r %r" % (r.stdout, r.stderr))
    check("Nebyl nalezen vzorový soubor" in r.stderr.decode("utf-8"), "template message: %r" % r.stderr)
    check(os.listdir(imports) == [], "nothing written without the template")

    shutil.copy(TEMPLATE, os.path.join(tmp, "MoneyImp.bin"))
    with open(os.path.join(imports, "ozbozi.dbf"), "wb") as f:
        f.write(b"booked before")
    r = run(["money-import", "--register", "7", "--rows", rows, "--now", "2009-02-03T07:04:09"], env)
    check(r.returncode == 0, "money-import exit 0: %r" % r.stderr)
    check(r.stdout == b"GrossPLU 48.40\n", "gross: %r" % r.stdout)
    check(sorted(os.listdir(imports)) == ["OZBOZI.DBF", "OZBOZI_20090203070409.DBF"], "files: %r" % os.listdir(imports))
    with open(os.path.join(imports, "OZBOZI_20090203070409.DBF"), "rb") as f:
        check(f.read() == b"booked before", "the previous table kept")
    fields, table = read_dbf(os.path.join(imports, "OZBOZI.DBF"))
    check([f[0] for f in fields] == ["CISSKLAD", "CISKARTY", "PCS", "PCB", "NPCS", "NPCB", "DPH", "JEDNOTEK", "UKOD",
                                     "NUMKOD", "JEDNOTKA", "NAZEV", "ZKRATKA", "DOBZAR"], "fields: %r" % fields)
    check(table == [["3", "12", "24.20", "20.0000", "24.2000", "20.0000", "21.00", "2.000", "000123", "8594001", "ks",
                     "Čaj zelený", "Čaj", "30"]], "rows: %r" % table)
    # The program's log dates its lines by the --now clock, as the table's name is.
    logs = [n for n in os.listdir(tmp) if n.endswith("Log.txt")]
    check(len(logs) == 1, "one program log: %r" % os.listdir(tmp))
    with open(os.path.join(tmp, logs[0]), "rb") as f:
        log = f.read().decode("cp1250").splitlines()
    check(log and all(" 3. 2.2009  7:04:" in line for line in log), "log dated by --now: %r" % log)
    # --now also in the blank form every other command takes.
    os.remove(os.path.join(imports, "OZBOZI_20090203070409.DBF"))
    r = run(["money-import", "--register", "7", "--rows", rows, "--now", "2009-02-03 07:05:09"], env)
    check(r.returncode == 0, "money-import with a blank in --now: %r" % r.stderr)
    check(sorted(os.listdir(imports)) == ["OZBOZI.DBF", "OZBOZI_20090203070509.DBF"], "files: %r" % os.listdir(imports))

    # Wrong command lines.
    for args in (["money-import"], ["money-import", "--register", "7"], ["money-import", "--rows", rows],
                 ["money-import", "--register", "7", "--rows", rows, "--now", "yesterday"],
                 ["money-import", "--register", "x", "--rows", rows]):
        check(run(args, env).returncode == 2, "usage for %r" % args)
    r = run(["money-import", "--register", "8", "--rows", rows], env)
    check(r.returncode == 1 and "8" in r.stderr.decode("utf-8"), "unknown register: %r" % r.stderr)

if failures:
    sys.exit(1)
print("ok")
