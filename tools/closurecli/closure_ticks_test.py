"""Runs `closurecli ticks`: the closure timetable and queue on the tool's clock, with a register
on the simulated register over TCP and one that does not answer; the computer asleep over the
due time (the same day and over midnight) and a clock set back. Arguments: the closurecli
program, regsim.py and the template MoneyImp.bin the build made."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import Register, closure_folders  # noqa: E402
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE = sys.argv[1], sys.argv[2], sys.argv[3]


def settings(folder, port, days="ANNNNNN", minutes=18 * 60):
    # Register 4 closes at 18:00 on the days given; register 6 has no timetable.
    with open(os.path.join(folder, "vit-manager.ini"), "wb") as f:
        f.write(("[Money]\r\nResetFinReport=1\r\nJournale=0\r\nResetJournale=0\r\nDetail=0\r\nECRCount=2\r\n"
                 "ECR1Number=4\r\nECR1Name=Pokladna v baru\r\nECR1Type=ECR 512T/512TF\r\n"
                 "ECR1IRC=3\r\nECR1TCPIP=1\r\nECR1TCPIPAddr=127.0.0.1\r\nECR1TCPIPPort=%d\r\nECR1TimeOut=300\r\n"
                 "ECR1AutoDays=%s\r\nECR1AutoTime=%d\r\nECR1Import=%s\r\nECR1Export=%s\r\n"
                 "ECR2Number=6\r\nECR2Name=Terasa\r\nECR2Type=ECR 512T/512TF\r\nECR2AutoDays=NNNNNNN\r\n"
                 % (port, days, minutes, os.path.join(folder, "imp"), os.path.join(folder, "exp"))).encode("cp1250"))


def log_lines(folder):
    path = os.path.join(folder, "vit-managerLog.txt")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        lines = f.read().decode("cp1250").splitlines()
    os.remove(path)
    return lines


with tempfile.TemporaryDirectory() as tmp:
    program, data, env = closure_folders(tmp, TEMPLATE)

    def ticks(*args):
        r = subprocess.run([TOOL, "ticks"] + list(args), capture_output=True, env=env, timeout=120)
        check(r.returncode == 0, "ticks %r: exit 0: %r" % (args, r.stderr))
        return r.stdout.decode().splitlines()

    # Monday 7 December 2026: ticks at 17:59:55, 18:00:00, 18:00:05 ...; one closure, run on
    # the simulated register, dated with the tick that queued it.
    register = Register(REGSIM, data)
    settings(program, register.port)
    gol = os.path.join(tmp, "comm.log")
    out = ticks("--from", "2026-12-07 17:59:55", "--to", "2026-12-07 18:00:30", "--gol", gol)
    register.stop()
    check(out == ["queued 4 2026-12-07 18:00:00", "closure 4 2026-12-07 18:00:00 status 1"], "due at 18:00: %r" % out)
    check(os.path.isfile(os.path.join(program, "Uzaverky", "P04_261207_180000.uzv")), "the closure file")
    with open(os.path.join(data, "resets.log")) as f:
        check(f.read().split() == ["reset", "3", "reset", "5", "reset", "7", "reset", "10", "reset", "14"], "resets")
    check(os.path.exists(gol), "the communication log was written")
    lines = log_lines(program)
    check(any('Konec uzávěrky pokladny "Pokladna v baru". Status: 1' in l for l in lines), "the end logged: %r" % lines)
    # A completed closure's status is non-zero exactly when its log has an error line.
    errors = [l for l in lines if " !!! " in l]
    check(len(errors) == 1 and 'EAN "100"' in errors[0], "status 1, the one error line the PLU never sent: %r" % errors)

    # From here on the register does not answer: each closure fails its first table after three
    # tries 5 s apart, which moves the clock on by 10 s.
    register = Register(REGSIM, data)
    settings(program, register.port)
    register.stop()

    out = ticks("--from", "2026-12-07 17:59:55", "--to", "2026-12-07 18:00:30")
    check(out == ["queued 4 2026-12-07 18:00:00", "closure 4 2026-12-07 18:00:00 failed (status 0)"], "register down: %r" % out)
    lines = log_lines(program)
    check(any('7.12.2026 18:00:10 !!! Pokladna nekomunikuje (tabulka "' in l for l in lines),
          "the failed read, 10 s into the closure: %r" % lines)

    # Asleep from 17:00:10 until 20:00: the closure runs late, once, on waking.
    out = ticks("--from", "2026-12-07 17:00:00", "--to", "2026-12-07 20:00:30",
                "--jump", "2026-12-07 17:00:10", "2026-12-07 20:00:00")
    check(out == ["queued 4 2026-12-07 20:00:00", "closure 4 2026-12-07 20:00:00 failed (status 0)"], "asleep, same day: %r" % out)
    check(not any("neproběhla" in l for l in log_lines(program)), "nothing missed the same day")

    # Asleep over midnight: Monday's closure does not run; it is logged.
    out = ticks("--from", "2026-12-07 17:00:00", "--to", "2026-12-08 18:30:00",
                "--jump", "2026-12-07 17:00:10", "2026-12-08 09:00:00")
    check(out == [], "asleep over midnight: %r" % out)
    lines = log_lines(program)
    missed = [l for l in lines if "neproběhla" in l]
    check(len(missed) == 1 and missed[0].endswith(
        '8.12.2026  9:00:00 !!! Automatická uzávěrka pokladny "Pokladna v baru" plánovaná na "7.12.2026 18:00:00" '
        'neproběhla, počítač v tu dobu nepracoval.'), "the missed closure logged on waking: %r" % missed)

    # The clock set back over the due time: the closure is not queued a second time.
    out = ticks("--from", "2026-12-07 17:59:55", "--to", "2026-12-07 18:01:00",
                "--jump", "2026-12-07 18:00:30", "2026-12-07 17:59:30")
    check(out == ["queued 4 2026-12-07 18:00:00", "closure 4 2026-12-07 18:00:00 failed (status 0)"], "set back: %r" % out)

    # A Sunday closure takes the seventh letter.
    settings(program, 1, days="NNNNNNA")
    out = ticks("--from", "2026-12-12 17:59:55", "--to", "2026-12-13 18:00:05")
    check(out == ["queued 4 2026-12-13 18:00:00", "closure 4 2026-12-13 18:00:00 failed (status 0)"], "Sunday: %r" % out)

    # Wrong command lines.
    for args in (["ticks"], ["ticks", "--from", "2026-12-07 17:00:00"], ["ticks", "--to", "2026-12-07 17:00:00"],
                 ["ticks", "--from", "dnes", "--to", "2026-12-07 17:00:00"],
                 ["ticks", "--from", "2026-12-07 17:00:00", "--to", "2026-12-07 17:00:05", "--jump", "x"],
                 ["ticks", "--from", "2026-12-07 17:00:00", "--to", "2026-12-07 17:00:05", "--what", "1"]):
        check(subprocess.run([TOOL] + args, capture_output=True, env=env, timeout=60).returncode == 2,
              "usage for %r" % args)

if failures:
    sys.exit(1)
print("ok")
