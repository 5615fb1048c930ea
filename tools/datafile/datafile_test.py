"""Runs the datafile tool the way people and scripts use it: listing, JSON, writing as
version 5, damaged and foreign files. Arguments: the path of the datafile program and the
folder of the fixture files."""
import json
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL = sys.argv[1]
FIXTURES = sys.argv[2]
run = runner(TOOL)


def stream(lines):
    """A version-5 data file: each line its 16-bit length and its bytes under the running mask."""
    out = bytearray()
    mask = 0xA5
    for line in lines:
        data = line.encode("cp1250")
        out += len(data).to_bytes(2, "little")
        for b in data:
            out.append(b ^ mask)
            mask = (mask - 0x13) & 0xFF
    return bytes(out)


def limited(limit):
    def apply():
        import resource
        import signal
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
    return apply


def fixture(name):
    return os.path.join(FIXTURES, name)


with tempfile.TemporaryDirectory() as tmp:
    env = tool_env(tmp, QT_QPA_PLATFORM="offscreen")

    # A plain-text file of version 3, rows in the register code page with ";".
    r = run([fixture("sample-v3.wvt")], env)
    out = r.stdout.decode("utf-8")
    check(r.returncode == 0, "list version 3: %r" % r.stderr)
    for line in ["version: 3", "model: ECR 512T/512TF", "variant: 4", "fiscal: no", "codepage: 852",
                 "separator: ;", "flash: 1", "  Dobrý den", "file 1: 2 rows", "file 2: 1 rows"]:
        check(line in out.splitlines(), "listing has %r" % line)
    check(any(l.startswith("  1|Pečivo|1234|") for l in out.splitlines()), "row of file 1 in code page 1250")

    r = run(["--json", fixture("sample-v3.wvt")], env)
    check(r.returncode == 0, "json version 3")
    doc = json.loads(r.stdout.decode("utf-8"))
    check(sorted(doc) == sorted(["version", "model", "variant", "fiscal", "codepage", "separator", "files",
                                 "keydesigns", "stockcards", "flash"]), "json keys %r" % sorted(doc))
    check(doc["version"] == 3 and doc["model"] == "ECR 512T/512TF" and doc["variant"] == 4, "json header")
    check(doc["fiscal"] is False and doc["codepage"] == 852 and doc["separator"] == ";", "json flags")
    check(doc["files"]["1"][0].startswith("1|Pečivo|1234|") and doc["files"]["2"][0].startswith("1|Nápoje|"),
          "json rows %r" % doc["files"].get("1"))
    check(doc["flash"] == ["Dobrý den"] and doc["keydesigns"] == [] and doc["stockcards"] == [], "json lists")
    check(doc["files"]["3"] == [], "files without rows are listed empty")

    # Written as version 5 it reads back the same, and again byte for byte.
    saved = os.path.join(tmp, "saved.zfd")
    r = run(["--json", "--save", saved, fixture("sample-v3.wvt")], env)
    check(r.returncode == 0 and os.path.exists(saved), "save as version 5")
    r = run(["--json", saved], env)
    again = json.loads(r.stdout.decode("utf-8"))
    check(again["version"] == 5, "saved file is version 5")
    check({k: v for k, v in again.items() if k != "version"} == {k: v for k, v in doc.items() if k != "version"},
          "version 5 holds the same set")
    resaved = os.path.join(tmp, "resaved.zfd")
    run(["--save", resaved, saved], env)
    check(open(saved, "rb").read() == open(resaved, "rb").read(), "saving a version-5 file again is stable")

    # Key designs and stock cards as their text forms.
    r = run(["--json", fixture("sample-v5.zfd")], env)
    doc5 = json.loads(r.stdout.decode("utf-8"))
    check(r.returncode == 0 and doc5["fiscal"] is True and doc5["model"] == "ECR 904F", "json version 5")
    check(doc5["keydesigns"] == ["12~Pivo~3~0~1~0,5l~1~2~1~~0~0~0~A~N~255~12632256~2~0~"],
          "key design text %r" % doc5["keydesigns"])
    check(doc5["stockcards"] == ["1~Mouka hladká~kg~1001~1500~~0~~0~~0~~0~12500~100000~3125~-1~19900~"],
          "stock card text %r" % doc5["stockcards"])
    check(doc5["files"]["3"][0].startswith("1|8594000000011|Rohlík|"), "PLU row")

    # Version 1 names no model: listed as read, saved only with --model.
    r = run([fixture("sample-v1.wvt")], env)
    check(r.returncode == 0 and "model: " in r.stdout.decode("utf-8").splitlines(), "list version 1")
    r = run(["--save", os.path.join(tmp, "v1.zfd"), fixture("sample-v1.wvt")], env)
    check(r.returncode == 1 and b"--model" in r.stderr, "version 1 saved without a model")
    r = run(["--json", "--model", "ECR 707T/707TF", "--save", os.path.join(tmp, "v1.zfd"), fixture("sample-v1.wvt")], env)
    check(r.returncode == 0 and json.loads(r.stdout)["model"] == "ECR 707T/707TF", "version 1 with --model")
    check(json.loads(r.stdout)["codepage"] == 1250, "version 1 takes code page 1250")

    # A damaged file: status 1, the file and the line named, nothing listed.
    data = open(fixture("sample-v5.zfd"), "rb").read()
    damaged = os.path.join(tmp, "damaged.zfd")
    open(damaged, "wb").write(data[:-20])
    r = run([damaged], env)
    err = r.stderr.decode("utf-8")
    check(r.returncode == 1 and damaged in err and "line 34" in err, "damaged file: %r" % err)
    check(r.stdout == b"", "damaged file lists nothing")

    for name, content in [("foreign.txt", b"hello\r\n"), ("empty.zfd", b"")]:
        path = os.path.join(tmp, name)
        open(path, "wb").write(content)
        r = run([path], env)
        check(r.returncode == 1 and r.stderr.startswith(b"datafile: "), "not a data file: " + name)
    r = run([os.path.join(tmp, "missing.zfd")], env)
    check(r.returncode == 1, "missing file")

    # A save that cannot be written keeps nothing half-written.
    r = run(["--save", os.path.join(tmp, "no", "such", "folder.zfd"), fixture("sample-v3.wvt")], env)
    check(r.returncode == 1 and b"folder.zfd" in r.stderr, "unwritable target: %r" % r.stderr)

    # The set is opened as the program opens it: models without a logo file drop file 44.
    for model, keeps in [("ECR 815", False), ("ECR 841F", False), ("KX-2730F", False), ("ECR 904F", True)]:
        path = os.path.join(tmp, "logo.zfd")
        open(path, "wb").write(stream(["ZEFA4FILE", "0", model, "", "1250", "|", "~FILE44", "1|00|",
                                       "ENDOFZEFA3FILE"]))
        r = run(["--json", path], env)
        check(r.returncode == 0 and ("44" in json.loads(r.stdout)["files"]) == keeps, "file 44 of " + model)

    # Rows of a table the model lacks: loaded without them, and said so.
    path = os.path.join(tmp, "unknown.zfd")
    open(path, "wb").write(stream(["ZEFA4FILE", "0", "ECR 904F", "", "1250", "|", "~FILE64", "a|", "b|",
                                   "~FILE1", "1|A|", "ENDOFZEFA3FILE"]))
    r = run([path], env)
    err = r.stderr.decode("utf-8")
    check(r.returncode == 0 and "warning" in err and "64 (7): 2" in err, "unknown table warned: %r" % err)

    # A code page the format reads unconverted loads with a warning naming the line; one that
    # is no number is refused, naming the line.
    path = os.path.join(tmp, "codepage.zfd")
    open(path, "wb").write(stream(["ZEFA4FILE", "0", "ECR 904F", "", "9999", "|", "ENDOFZEFA3FILE"]))
    r = run([path], env)
    err = r.stderr.decode("utf-8")
    check(r.returncode == 0 and "warning" in err and "line 5" in err, "unknown code page: %r" % err)
    open(path, "wb").write(stream(["ZEFA4FILE", "0", "ECR 904F", "", "12a", "|", "ENDOFZEFA3FILE"]))
    r = run([path], env)
    check(r.returncode == 1 and "line 5" in r.stderr.decode("utf-8"), "code page no number: %r" % r.stderr)

    # A save cut short by the file-size limit (as by a full disk) fails and keeps the old file.
    target = os.path.join(tmp, "previous.zfd")
    open(target, "wb").write(b"previous contents")
    big = os.path.join(tmp, "big.zfd")
    rows = ["%d|%s|" % (i, "x" * 30) for i in range(1, 400)]
    open(big, "wb").write(stream(["ZEFA4FILE", "0", "ECR 904F", "", "1250", "|", "~FILE1"] + rows +
                                 ["ENDOFZEFA3FILE"]))
    r = subprocess.run([TOOL, "--save", target, big], capture_output=True, env=env, timeout=60,
                       preexec_fn=limited(4595))
    err = r.stderr.decode("utf-8")
    check(r.returncode == 1 and "File too large" in err, "cut save fails: %r" % err)
    check(open(target, "rb").read() == b"previous contents", "cut save keeps the previous file")
    check(sorted(os.listdir(tmp)).count("previous.zfd") == 1 and not any(n.endswith(".tmp") for n in os.listdir(tmp)),
          "no temporary file left")

    # A save over a FIFO is refused and the FIFO stays.
    fifo = os.path.join(tmp, "fifo")
    os.mkfifo(fifo)
    r = run(["--save", fifo, fixture("sample-v3.wvt")], env)
    check(r.returncode == 1 and "not a regular file" in r.stderr.decode("utf-8"), "save over a FIFO: %r" % r.stderr)
    check(stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO stays")

    r = run([], env)
    check(r.returncode == 2, "usage")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
