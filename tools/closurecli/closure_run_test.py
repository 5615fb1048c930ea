"""Runs `closurecli run` against the simulated register over TCP: a completed closure (status,
closure file, index, resets, OZBOZI.DBF, program log and communication log) and a register
that does not answer; a second closure in the same second (a clock set back) is whole. Every
completed closure's status is non-zero exactly when its log has an error line. Arguments: the
closurecli program, regsim.py, the template MoneyImp.bin the build made and the linestream
program."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import Register, closure_folders, one_register_settings, write_sent_plu  # noqa: E402
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE, LINESTREAM = sys.argv[1:5]


def log_lines(folder):
    path = os.path.join(folder, "vit-managerLog.txt")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return f.read().decode("cp1250").splitlines()


def check_status_agrees(what, stdout, lines):
    """A completed closure's status is non-zero exactly when its log has a "!!!" line."""
    status = int(stdout.decode().split()[-1])
    errors = [line for line in lines if " !!! " in line]
    check((status != 0) == bool(errors), "%s: status %d and the log's error lines agree: %r" % (what, status, errors))


with tempfile.TemporaryDirectory() as tmp:
    program, data, env = closure_folders(tmp, TEMPLATE)

    register = Register(REGSIM, data)
    one_register_settings(program, register.port)
    gol = os.path.join(tmp, "comm.log")
    r = subprocess.run([TOOL, "run", "--register", "4", "--now", "2009-02-03 07:04:09", "--gol", gol],
                       capture_output=True, env=env, timeout=120)
    register.stop()
    completed = r.stdout
    check(r.returncode == 0, "completed: exit 0: %r %r" % (r.stdout, r.stderr))
    check(r.stdout == b"status 1\n", "status of a PLU never sent: %r" % r.stdout)
    check(os.path.isfile(os.path.join(program, "Uzaverky", "P04_090203_070409.uzv")), "the closure file")
    r = subprocess.run([TOOL, "list"], capture_output=True, env=env, timeout=60)
    check(r.stdout.decode().splitlines() == ["4\t2009-02-03 07:04:09\t0.00\t2500.75\t1\t0\tUzaverky/P04_090203_070409.uzv"],
          "index: %r" % r.stdout)
    with open(os.path.join(data, "resets.log")) as f:
        check(f.read().split() == ["reset", "3", "reset", "5", "reset", "7", "reset", "10", "reset", "14"],
              "resets")
    check(os.listdir(os.path.join(program, "imp")) == ["OZBOZI.DBF"], "the goods movements")
    lines = log_lines(program)
    check(any(l.endswith("    " + "-" * 87) for l in lines), "the run's rule in the log: %r" % lines)
    check(any('!!! V pokladně je PLU s prodejním kódem/EAN "100"' in l for l in lines), "the unknown PLU logged")
    check(any('    Konec uzávěrky pokladny "Pokladna v baru". Status: 1  čas: "' in l for l in lines), "the end logged")
    check(all(" 3. 2.2009 " in l for l in lines), "the log is dated by the closure's clock: %r" % lines)
    check(os.path.exists(gol), "the communication log was written")
    check_status_agrees("completed", completed, lines)

    # The clock set back: a closure in the same second takes the next one. It is whole, and the
    # register sold only the PLU sent, so it logs no error and its status is 0.
    os.remove(os.path.join(program, "vit-managerLog.txt"))
    check(write_sent_plu(LINESTREAM, env, os.path.join(program, "exp", "P04PLU.bin"), "100"), "the sent-PLU list")
    register = Register(REGSIM, data)
    one_register_settings(program, register.port)
    r = subprocess.run([TOOL, "run", "--register", "4", "--now", "2009-02-03 07:04:09"],
                       capture_output=True, env=env, timeout=120)
    register.stop()
    check(r.returncode == 0 and r.stdout == b"status 0\n", "same second: status 0: %r %r" % (r.stdout, r.stderr))
    check(os.path.isfile(os.path.join(program, "Uzaverky", "P04_090203_070410.uzv")), "the next second's file")
    lines = log_lines(program)
    check(any(l.endswith('    Soubor uzávěrky "%s" již patří jiné uzávěrce této pokladny; tato uzávěrka bude '
                         'uložena s časem "3.2.2009 7:04:10".'
                         % os.path.join(program, "Uzaverky", "P04_090203_070409.uzv")) for l in lines),
          "the taken second logged as an ordinary line: %r" % lines)
    check_status_agrees("same second", r.stdout, lines)

    # The register is gone: the first table fails three times, 5 s apart on the tool's clock.
    os.remove(os.path.join(program, "vit-managerLog.txt"))
    register = Register(REGSIM, data)
    one_register_settings(program, register.port)
    register.stop()
    r = subprocess.run([TOOL, "run", "--register", "4", "--now", "2009-02-04 07:04:09"],
                       capture_output=True, env=env, timeout=120)
    check(r.returncode == 1 and r.stdout == b"status 0\n", "register down: exit 1: %r %r" % (r.stdout, r.stderr))
    check(not os.path.exists(os.path.join(program, "Uzaverky", "P04_090204_070409.uzv")), "no closure file")
    lines = log_lines(program)
    check(any('!!! Pokladna nekomunikuje (tabulka "' in l and '"): #09:' in l and "connection refused" in l
              for l in lines), "the silent register logged with the link's cause: %r" % lines)

    # Wrong command lines and an unknown register.
    for args in (["run"], ["run", "--register"], ["run", "--register", "x"], ["run", "--register", "4", "--now", "dnes"],
                 ["run", "--register", "4", "--what", "1"]):
        check(subprocess.run([TOOL] + args, capture_output=True, env=env, timeout=60).returncode == 2,
              "usage for %r" % args)
    r = subprocess.run([TOOL, "run", "--register", "9"], capture_output=True, env=env, timeout=60)
    check(r.returncode == 1 and b"9" in r.stderr, "unknown register: %r" % r.stderr)

if failures:
    sys.exit(1)
print("ok")
