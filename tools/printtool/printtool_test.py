"""Runs printtool as people and scripts use it: the table print and the label print of a data
file, the label values the dialog refuses, and the hand-off of a print file to a viewer.
Argument: the path of the printtool program."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL = sys.argv[1]
run = runner(TOOL)


def data_file(path, rows):
    """A plain-text data file (version 3) of an ECR 904F with PLU rows."""
    lines = ["WZM3", "0", "ECR 904F", "1250", "|", "~KOM written by the test", "~FILE3"]
    lines += rows
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1250"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def registry(env):
    path = os.path.join(env["XDG_CONFIG_HOME"], "Ferrovant", "VIT-Manager.conf")
    values = {}
    if os.path.exists(path):
        for line in open(path, encoding="utf-8", errors="replace"):
            if "=" in line:
                key, value = line.rstrip("\n").split("=", 1)
                values[key] = value
    return values


with tempfile.TemporaryDirectory() as tmp:
    program = os.path.join(tmp, "program")
    os.mkdir(program)
    env = tool_env(tmp, runtime=True, QT_QPA_PLATFORM="offscreen", VITM_PROGRAM_DIR=program)
    env.pop("VITM_PRINT_VIEWER", None)
    data = os.path.join(tmp, "shop.wvt")
    data_file(data, ["1|8594000000011|Rohlík^tukový|390|", "2|8594000000028|Chléb|2990|", "3|42|Máslo|5990|"])

    # The PLU table: landscape, the number in the fixed column (0 pixels here, so the shares come
    # out round), shares of the pixel widths.
    out = os.path.join(tmp, "plu.txt")
    widths = ["0", "100", "300", "100"] + ["0"] * 11
    r = run(["table", "--data", data, "--file", "3", "--widths", ",".join(widths), "--out", out], env)
    check(r.returncode == 0, "table 3: %r" % r.stderr)
    raw = read(out)
    check(raw.count(b"\r\n") == raw.count(b"\n") and raw.endswith(b"\r\n"), "CR LF line ends")
    text = raw.decode("cp1250")
    lines = text.split("\r\n")
    check(lines[:2] == ["TSKS1", "PH"], "landscape PLU print: %r" % lines[:2])
    check(lines[5].startswith("[[[TB2W100H[RCWMIN,RCW020,LCW060,RCW020,RCW000,"), "column list %r" % lines[5])
    check(lines[8].startswith("[H0[~I~Č.][~I~"), "heading row %r" % lines[8])
    check(lines[9].startswith("[D[1][8594000000011][Rohlík tukový]"), "first data row %r" % lines[9])
    check(lines[10].startswith("[[2][8594000000028][Chléb]"), "second data row %r" % lines[10])
    check(lines[-3:] == ["]]]", "]", ""], "closing %r" % lines[-3:])

    # Default widths of 64 pixels: equal shares, the fixed column MIN.
    r = run(["table", "--data", data, "--file", "3", "--out", out], env)
    check(r.returncode == 0 and "RCWMIN,RCW006,LCW006," in read(out).decode("cp1250"), "default widths")

    # Labels: counts first, geometry stored as the dialog stores it.
    labels = os.path.join(tmp, "labels.txt")
    args = ["labels", "--data", data, "--copies", "2", "--missing", "1", "--across", "3", "--down", "8",
            "--top", "5", "--bottom", "6", "--left", "3", "--right", "4", "--out", labels]
    r = run(args, env)
    check(r.returncode == 0, "labels: %r" % r.stderr)
    check(r.stdout.decode().splitlines()[0] == "labels 6 pages 1", "counts %r" % r.stdout)
    sheet = read(labels).decode("cp1250").split("\r\n")
    check(sheet[:11] == ["TSKS1L", "03", "08", "05", "06", "03", "04", "[Štítky]", "[TB0W100",
                         "[LCW033,LCW034,LCW033]", "[L"], "sheet head %r" % sheet[:11])
    check(sum("[[8594000000028$Chléb][~B+01~29,90 Kč]" in line or "[[8594000000028$Chléb][~B+01~29.90 Kč]" in line
              for line in sheet) == 2, "two copies of the bread label")
    stored = registry(env)
    expected = {"StitkyPLUChybi": "1", "StitkyPLUSirka": "3", "StitkyPLUVyska": "8", "StitkyPLUHorni": "5",
                "StitkyPLUDolni": "6", "StitkyPLULevy": "3", "StitkyPLUPravy": "4"}
    check({k: stored.get(k) for k in expected} == expected, "stored geometry %r" % stored)

    # A value the dialog refuses: its message, exit 2, nothing stored or written.
    os.remove(labels)
    for field, value, message in [("--across", "5", "Musíte vyplnit počet štítků na šířku"),
                                  ("--down", "0", "Musíte vyplnit počet štítků na výšku."),
                                  ("--left", "x", "Musíte vyplnit levý okraj.")]:
        bad = list(args)
        bad[bad.index(field) + 1] = value
        r = run(bad, env)
        check(r.returncode == 2, "%s %s refused: %d" % (field, value, r.returncode))
        check(message in r.stderr.decode(), "%s message: %r" % (field, r.stderr.decode()))
        check(not os.path.exists(labels), "no sheet after a refusal")
    check({k: registry(env).get(k) for k in expected} == expected, "geometry unchanged after refusals")
    r = run(["--language", "en"] + args[:args.index("--copies")] + ["--copies", ""] + args[args.index("--copies") + 2:], env)
    check(r.returncode == 2 and r.stdout.decode().splitlines()[0] == "labels 0 pages ?", "empty copies %r" % r.stdout)

    # The hand-off: a fake viewer logs its arguments; the file is written beside the program.
    log = os.path.join(tmp, "viewer.log")
    viewer = os.path.join(tmp, "fake-viewer")
    with open(viewer, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s.part'\nmv '%s.part' '%s'\n" % (log, log, log))
    os.chmod(viewer, 0o755)
    r = run(["launch", out], dict(env, VITM_PRINT_VIEWER=viewer))
    check(r.returncode == 0, "launch: %r" % r.stderr)
    for _ in range(500):
        if os.path.exists(log):
            break
        time.sleep(0.01)
    check(os.path.exists(log) and open(log).read() == "FILE\n%s\n" % os.path.join(program, "tisk.tmp"),
          "viewer arguments %r" % (open(log).read() if os.path.exists(log) else None))
    check(read(os.path.join(program, "tisk.tmp")) == read(out), "the print file as given")

    # No viewer: the message in the chosen language, exit 2.
    for language, message in [("cs", "Nemohu najít soubor Tiskomat."), ("en", "Cannot find the file Tiskomat.")]:
        r = run(["--language", language, "launch", out], dict(env, VITM_PRINT_VIEWER=os.path.join(tmp, "none")))
        check(r.returncode == 2 and message in r.stderr.decode(), "%s no viewer: %r" % (language, r.stderr))

    r = run(["table", "--data", os.path.join(tmp, "missing.wvt"), "--file", "3", "--out", out], env)
    check(r.returncode == 1, "missing data file: %d" % r.returncode)
    r = run(["nonsense"], env)
    check(r.returncode == 2, "wrong command line")

sys.exit(1 if failures else 0)
