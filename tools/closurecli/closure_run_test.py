"""Runs `closurecli run` against the simulated register over TCP: a completed closure (status,
closure file, index, resets, OZBOZI.DBF, program log and communication log) and a register
that does not answer. Arguments: the closurecli program, regsim.py and the template
MoneyImp.bin the build made."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import Register, closure_folders, one_register_settings  # noqa: E402
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE = sys.argv[1], sys.argv[2], sys.argv[3]


def log_lines(folder):
    path = os.path.join(folder, "vit-managerLog.txt")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return f.read().decode("cp1250").splitlines()


with tempfile.TemporaryDirectory() as tmp:
    program, data, env = closure_folders(tmp, TEMPLATE)

    register = Register(REGSIM, data)
    one_register_settings(program, register.port)
    gol = os.path.join(tmp, "comm.log")
    r = subprocess.run([TOOL, "run", "--register", "4", "--now", "2009-02-03 07:04:09", "--gol", gol],
                       capture_output=True, env=env, timeout=120)
    register.stop()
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
    check(any('!!! Pokladna nekomunikuje (tabulka "' in l for l in lines), "the silent register logged: %r" % lines)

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
