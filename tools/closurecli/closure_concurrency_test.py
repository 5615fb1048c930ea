"""Two closures started together on one program folder, `closurecli run` of two registers
against two simulated registers over TCP, both dated with the same second and handing their
sales to one shared import folder, again and again: both end 0 every time, the index keeps
every record with its final status (an index rewritten without a lock lost one in about six
pairs), and every closure's sales reach the accounting package exactly once, in OZBOZI.DBF or a
kept OZBOZI_<time>*.DBF, with nothing left waiting or set aside (tables kept under the second
alone stayed behind in about a third of the pairs). The registers keep their sales (no resets
applied), so each closure hands over one row of its register's PLU. Arguments: the closurecli
program, regsim.py, the template MoneyImp.bin the build made, the linestream program and how
many pairs (default 50)."""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import closure_folders, table_rows, write_sent_plu  # noqa: E402
from regsimproc import start_regsim  # noqa: E402
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE, LINESTREAM = sys.argv[1:5]
PAIRS = int(sys.argv[5]) if len(sys.argv) > 5 else 50
PLU = {4: "100", 5: "200"}

with tempfile.TemporaryDirectory() as tmp:
    program, data, env = closure_folders(tmp, TEMPLATE)
    imp, exp = os.path.join(program, "imp"), os.path.join(program, "exp")
    registers, ini = [], "[Money]\r\nResetFinReport=1\r\nJournale=0\r\nResetJournale=0\r\nDetail=0\r\nECRCount=2\r\n"
    for n, number in enumerate((4, 5), start=1):
        folder = os.path.join(tmp, "register%d" % number)
        os.mkdir(folder)
        with open(os.path.join(folder, "reports.json"), "w") as f:
            json.dump({"70": [["3", "4", "", "250075", "", ""]],
                       "74": [["1", "", "3000", PLU[number], "1.500", "", ""]]}, f)
        process, port = start_regsim(REGSIM, folder, "--irc", "3", "--reports",
                                     os.path.join(folder, "reports.json"), text=False, stderr=subprocess.DEVNULL)
        registers.append(process)
        check(write_sent_plu(LINESTREAM, env, os.path.join(exp, "P%02dPLU.bin" % number), PLU[number]),
              "the sent-PLU list of register %d" % number)
        ini += ("ECR%dNumber=%d\r\nECR%dName=Pokladna %d\r\nECR%dType=ECR 512T/512TF\r\nECR%dIRC=3\r\n"
                "ECR%dTCPIP=1\r\nECR%dTCPIPAddr=127.0.0.1\r\nECR%dTCPIPPort=%s\r\nECR%dTimeOut=300\r\n"
                "ECR%dImport=%s\r\nECR%dExport=%s\r\n"
                % (n, number, n, number, n, n, n, n, n, port, n, n, imp, n, exp))
    with open(os.path.join(program, "vit-manager.ini"), "wb") as f:
        f.write(ini.encode("cp1250"))

    expected = []
    for pair in range(PAIRS):
        when = "2009-02-%02d %02d:%02d:00" % (1 + pair // 24, pair % 24, pair % 60)
        runs = [subprocess.Popen([TOOL, "run", "--register", str(number), "--now", when], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE) for number in (4, 5)]
        for number, run in zip((4, 5), runs):
            out, err = run.communicate(timeout=120)
            check(run.returncode == 0, "pair %d, register %d: exit 0: %r %r" % (pair, number, out, err))
            expected.append("%d\t%s" % (number, when))
        r = subprocess.run([TOOL, "list"], capture_output=True, env=env, timeout=60)
        listed = ["\t".join(line.split("\t")[:2]) for line in r.stdout.decode().splitlines()]
        check(sorted(listed) == sorted(expected), "pair %d: every record kept: %r" % (pair, listed[-4:]))
        statuses = [line.split("\t")[4] for line in r.stdout.decode().splitlines()]
        check(all(s in ("0", "1") for s in statuses), "pair %d: final statuses only: %r" % (pair, statuses[-4:]))
        # Every closure's row once over all the tables the package was given.
        names = sorted(os.listdir(imp))
        sold = [row["NUMKOD"] for name in names if name.upper().startswith("OZBOZI")
                for row in table_rows(os.path.join(imp, name))]
        once = pair + 1
        check(sold.count(PLU[4]) == once and sold.count(PLU[5]) == once and len(sold) == 2 * once,
              "pair %d: every sale handed over once: %r in %r" % (pair, sold, names))
        check(not any(name.startswith("~") for name in names),
              "pair %d: nothing left waiting: %r" % (pair, names))
        check(not os.path.exists(os.path.join(program, "Uzaverky", "Odlozene")),
              "pair %d: nothing set aside" % pair)
        if failures:
            break
    for process in registers:
        process.stdin.close()
        process.wait(timeout=30)

if failures:
    sys.exit(1)
print("ok: %d pairs" % PAIRS)
