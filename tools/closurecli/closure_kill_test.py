"""A closure killed after each of its steps (the closure file, the goods-movement table, the
index record, each reset, the hand-over of the table, the final status) and the next closure of
the same register: the next run's log says what it found and handed over or set aside, stale
temporary files of the killed run are removed and logged, and the accounting package gets the
day's sales exactly once over both runs. Arguments: the closurecli program, regsim.py, the
template MoneyImp.bin the build made and the linestream program."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import (Register, closure_folders, one_register_settings, table_rows,  # noqa: E402
                           write_sent_plu)
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE, LINESTREAM = sys.argv[1:5]
FIRST, NEXT = "2009-02-03 07:04:09", "2009-02-04 07:04:09"


def sold_quantity(path):
    """The sum of JEDNOTEK over the rows of a goods-movement table."""
    return sum(float(row["JEDNOTEK"]) for row in table_rows(path))


def log_text(program):
    path = os.path.join(program, "vit-managerLog.txt")
    with open(path, "rb") as f:
        return f.read().decode("cp1250")


# (step the first run is killed after, what the next run's log says about it)
CASES = [
    ("closure-file", ['!!! Soubor uzávěrky "%s" nemá záznam v "Uzaverky.bin": uzávěrka byla přerušena před '
                      'nulováním zpráv']),
    ("import", ['!!! Soubor uzávěrky "%s" nemá záznam v "Uzaverky.bin"',
                '!!! Přehled prodejů pro Money "%s" patří uzávěrce, která byla přerušena před nulováním zpráv']),
    ("index", ['!!! Přehled prodejů pro Money "%s" patří uzávěrce, která byla přerušena dříve, než požádala '
               'pokladnu o vynulování zprávy PLU']),
    ("reset-3", ['!!! Přehled prodejů pro Money "%s" patří uzávěrce, která byla přerušena dříve, než požádala '
                 'pokladnu o vynulování zprávy PLU']),
    ("reset-5", ['!!! Přehled prodejů pro Money "%s" patří uzávěrce, která byla přerušena dříve, než požádala '
                 'pokladnu o vynulování zprávy PLU']),
    # The register asked, its answer not recorded: its PLU report, read by the next run, tells.
    ("plu-reset-asked", ['!!! Přehled prodejů pro Money "%s" patří uzávěrce, která byla přerušena při nulování '
                         'zpráv; zpráva PLU pokladny jeho prodeje stále má']),
    ("plu-reset-answered", ['    Přehled prodejů pro Money "%s" uzávěrky z "']),
    # The PLU report's reset recorded, the table not yet handed over: the next run hands it over.
    ("reset-7", ['    Přehled prodejů pro Money "%s" uzávěrky z "']),
    ("hand-over", []),
    ("reset-10", []),
    ("reset-14", []),
    ("final", []),
]

for step, expected in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        program, data, env = closure_folders(tmp, TEMPLATE)
        imp = os.path.join(program, "imp")
        closure_file = os.path.join(program, "Uzaverky", "P04_090203_070409.uzv")
        pending = os.path.join(imp, "~OZBOZI_P04_090203_070409.dbf")
        check(write_sent_plu(LINESTREAM, env, os.path.join(program, "exp", "P04PLU.bin"), "100"),
              "%s: the sent-PLU list" % step)
        register = Register(REGSIM, data)
        one_register_settings(program, register.port)
        killed = subprocess.Popen([TOOL, "run", "--register", "4", "--now", FIRST], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=dict(env, VITM_CLOSURECLI_KILL_AFTER=step))
        out, err = killed.communicate(timeout=120)
        check(killed.returncode == -9, "%s: the first run was killed: %r %r" % (step, killed.returncode, err))
        # What a kill in the middle of a write leaves: temporary files named by the killed process.
        stale = [os.path.join(program, ".vitm~Uzaverky.bin.%d.0.tmp" % killed.pid),
                 os.path.join(program, "Uzaverky", ".vitm~P04_090203_070409.uzv.%d.1.tmp" % killed.pid),
                 os.path.join(imp, ".vitm~OZBOZI.DBF.%d.0.tmp" % killed.pid)]
        for path in stale:
            with open(path, "wb") as f:
                f.write(b"half")
            os.utime(path, (time.time() - 60, time.time() - 60))
        os.remove(os.path.join(program, "vit-managerLog.txt"))

        r = subprocess.run([TOOL, "run", "--register", "4", "--now", NEXT], capture_output=True, env=env, timeout=120)
        register.stop()
        check(r.returncode == 0, "%s: the next run completes: %r %r" % (step, r.stdout, r.stderr))
        log = log_text(program)
        for line in expected:
            shown = line % (closure_file if "Soubor uzávěrky" in line else pending)
            check(shown in log, "%s: the next run logs %r:\n%s" % (step, shown, log))
        if not expected:
            check("nemá záznam" not in log and "Přehled prodejů pro Money" not in log,
                  "%s: nothing set aside:\n%s" % (step, log))
        check(" nelze zjistit" not in log and "Zkontrolujte" not in log,
              "%s: no doubt about the PLU report:\n%s" % (step, log))
        for path in stale:
            check(not os.path.exists(path), "%s: %s removed" % (step, path))
            check('Odstraněn dočasný soubor "%s" přerušeného zápisu.' % path in log,
                  "%s: removal of %s logged:\n%s" % (step, path, log))
        aside = os.path.join(program, "Uzaverky", "Odlozene")
        if any("Soubor uzávěrky" in line for line in expected):
            check(os.path.exists(os.path.join(aside, "P04_090203_070409.uzv")), "%s: closure file set aside" % step)
            check(not os.path.exists(closure_file), "%s: no longer among the closures" % step)
        # The day's sales (1.500 of PLU 100) reach the accounting package once, never twice.
        tables = sorted(name for name in os.listdir(imp) if name.upper().startswith("OZBOZI"))
        total = sum(sold_quantity(os.path.join(imp, name)) for name in tables)
        check(abs(total - 1.5) < 1e-9, "%s: sales booked once: %r in %r" % (step, total, tables))
        check(not any(name.startswith("~") for name in os.listdir(imp)), "%s: no table left pending" % step)
        r = subprocess.run([TOOL, "list"], capture_output=True, env=env, timeout=60)
        records = r.stdout.decode().splitlines()
        check(records and records[-1].startswith("4\t2009-02-04 07:04:09\t"), "%s: the next record: %r" % (step, records))

if failures:
    sys.exit(1)
print("ok")
