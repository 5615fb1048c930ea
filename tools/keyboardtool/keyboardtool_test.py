"""Runs keyboardtool as people and scripts use it: a model's default keyboard, the key codes of
a data file's keyboard with the communication log, its picture, and files it cannot read.
Argument: the path of the keyboardtool program."""
import concurrent.futures
import json
import os
import re
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL = sys.argv[1]
run = runner(TOOL)


def codes_text(blocks):
    return "".join("%04X" % (0x1000 + k) for k in range(1, blocks + 1))


def data_file(path, model, variant, text):
    """A plain-text data file (version 3) with the key-code file 15 in rows of 80 characters."""
    lines = ["WZM3", str(variant), model, "1250", "|", "~KOM written by the test", "~FILE15"]
    for n, at in enumerate(range(0, len(text), 80), start=1):
        lines.append("%d|%s|" % (n, text[at:at + 80]))
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1250"))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature of %s" % path)
    return struct.unpack(">II", head[16:24])


with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(6) as pool:
    env = tool_env(tmp, runtime=True, QT_QPA_PLATFORM="offscreen")

    # The default keyboard of a model as JSON.
    r = run(["layout", "--model", "ECR 906F"], env)
    check(r.returncode == 0, "layout ECR 906F: %r" % r.stderr)
    k = json.loads(r.stdout)
    expected = {"keysPerRow": 15, "rows": 8, "specialKeyCount": 1, "upperLevelKeysPerRow": 9, "squareKeys": False,
                "width1": 173, "height1": 125, "width4": 173, "height4": 125, "gapX": 17, "gapY": 14,
                "marginX": 20, "marginY": 15}
    check({key: k.get(key) for key in expected} == expected, "geometry of ECR 906F: %r" % k)
    check(len(k["keys"]) == 120, "120 keys")
    check(k["keys"][0] == {"type": 1, "colour": 65535, "special": 13}, "receipt-feed key %r" % k["keys"][0])
    check(k["keys"][1] == {"type": 1, "colour": 65535, "special": 14}, "journal-feed key %r" % k["keys"][1])
    check(k["keys"][11] == {"type": 1, "colour": 0xFF8080, "special": 0}, "light blue key %r" % k["keys"][11])

    r = run(["layout", "--model", "ECR 511T"], env)
    k = json.loads(r.stdout)
    check(k["keys"][74] == {"type": 4, "colour": 0x00FF00, "special": 0}, "2 x 2 key %r" % k["keys"][74])
    check(k["keys"][1] == {"type": 0, "colour": 0x00FFFF, "special": 13}, "covered cell %r" % k["keys"][1])
    check(k["width2"] == 315 and k["height2"] == 128 and k["height3"] == 315, "double sizes")

    r = run(["layout", "--model", "ECR 512T/512TF", "--variant", "13"], env)
    check(r.returncode == 0 and len(json.loads(r.stdout)["keys"]) == 1, "one-key keyboard of an unknown variant")
    r = run(["layout", "--model", "ECR 999"], env)
    check(r.returncode == 0 and r.stdout.strip() == b"null", "no keyboard: null, got %r" % r.stdout)

    bad_lines = (["layout"], ["layout", "--variant", "x", "--model", "ECR 21T"], ["codes"], ["draw", "--data", "x"],
                 ["render", "--data", "x"], ["codes", "--data", "x", "--level", "3"], [])
    for bad, r in zip(bad_lines, pool.map(lambda a: run(a, env), bad_lines)):
        check(r.returncode == 2 and b"usage" in r.stderr, "wrong command line %r gives usage" % bad)

    # Key codes of a data file, and the communication log.
    text = codes_text(280)
    sample = os.path.join(tmp, "sample.wvt")
    data_file(sample, "ECR 906F", 0, text)
    log = os.path.join(tmp, "gol.txt")
    r = run(["codes", "--data", sample, "--gol", log], env)
    check(r.returncode == 0, "codes: %r" % r.stderr)
    c = json.loads(r.stdout)
    check(len(c["drawn"]) == 120 and len(c["keys"]) == 120, "120 keys drawn")
    check(c["drawn"][0] == [0, 1, 0, ""] and c["drawn"][1] == [1, 5, 0, ""], "feed keys %r" % c["drawn"][:2])
    check(c["drawn"][2] == [2, 9, 5, text[4:8]], "first coded key reads 5 to 8: %r" % c["drawn"][2])
    check(c["keys"][119] == [text[472:476], 473], "last key %r" % c["keys"][119])
    with open(log, encoding="cp1250") as f:
        logged = f.read().splitlines()
    check(len(logged) == 120, "one log line per drawn key, got %d" % len(logged))
    check(logged[2].startswith(text[4:8] + " 9 "), "log line %r" % logged[2:3])

    r = run(["codes", "--data", sample, "--level", "2"], env)
    c = json.loads(r.stdout)
    check(len(c["drawn"]) == 72 and c["drawn"][2] == [2, 777, 773, text[772:776]], "level 2 %r" % c["drawn"][:3])
    check(c["keys"][9] == ["", 0], "a key right of the upper-level columns has no code: %r" % c["keys"][9])

    # The picture at the paint box's size.
    png = os.path.join(tmp, "kb.png")
    r = run(["render", "--data", sample, "--zoom", "0.5", "--select", "2,3", "--png", png], env)
    check(r.returncode == 0 and os.path.exists(png), "render: %r" % r.stderr)
    check(png_size(png) == (1435, 566), "picture size %r" % (png_size(png),))
    r = run(["render", "--data", sample, "--select", "120", "--png", png], env)
    check(r.returncode == 2, "selection outside the keyboard")
    r = run(["render", "--data", sample, "--png", os.path.join(tmp, "no", "such", "kb.png")], env)
    check(r.returncode == 1 and b"cannot write" in r.stderr, "unwritable picture: %r" % r.stderr)
    no_keyboard = os.path.join(tmp, "nokb.wvt")
    data_file(no_keyboard, "ECR 999", 0, text)
    r = run(["codes", "--data", no_keyboard], env)
    check(r.returncode == 0 and json.loads(r.stdout) == {"drawn": [], "keys": []}, "no keyboard: %r" % r.stdout)
    r = run(["render", "--data", no_keyboard, "--png", png], env)
    check(r.returncode == 1 and b"no keyboard" in r.stderr, "render without keyboard: %r" % r.stderr)

    # The keyboard print: its layout on an A4 landscape page, and the PDF itself.
    def geometry(lines):
        values, keys = {}, []
        for line in lines.decode().splitlines():
            parts = line.split()
            if parts[0] == "key":
                keys.append([int(v) for v in parts[1:]])
            else:
                values[parts[0]] = [float(v) for v in parts[1:]]
        return values, keys

    r = run(["print", "--data", sample, "--geometry"], env)
    check(r.returncode == 0, "print --geometry: %r" % r.stderr)
    g, keys = geometry(r.stdout)
    check(g["W"] == [2873] and g["H"] == [1128] and g["Wp"] == [6787] and g["frame"] == [1], "906F at 600 dpi %r" % g)
    page_w, page_h = g["page"]
    check(page_w > page_h, "landscape page %r" % g["page"])
    check(g["ox"] == [(page_w - 6787) // 2], "centred across %r" % g)
    check(len(keys) == 120 and keys[0][3] - keys[0][1] == 409, "first key 409 dots wide: %r" % keys[:1])

    r = run(["print", "--data", sample, "--dpi", "254", "--width", "+10", "--height", "-2.5", "--geometry"], env)
    g, keys = geometry(r.stdout)
    check(r.returncode == 0 and abs(g["sx"][0] - 2973 / 2873) < 1e-5 and abs(g["sy"][0] - 1103 / 1128) < 1e-5,
          "changed scales %r" % g)
    check(g["Wp"] == [2973] and g["Hp"] == [1103], "printed W + d by H + d %r" % g)

    r = run(["print", "--data", sample, "--width", "-287.3", "--geometry"], env)
    check(r.returncode == 2 and b"nothing to print" in r.stderr and not r.stdout, "refused reduction: %r" % r.stderr)

    pdf = os.path.join(tmp, "kb.pdf")
    r = run(["print", "--data", sample, "--dpi", "300", "--pdf", pdf], env)
    check(r.returncode == 0, "print --pdf: %r" % r.stderr)
    with open(pdf, "rb") as f:
        body = f.read()
    pages = re.findall(rb"/Type\s*/Page[^s]", body)
    box = re.search(rb"/MediaBox\s*\[0 0 ([0-9.]+) ([0-9.]+)\]", body)
    check(body.startswith(b"%PDF") and len(pages) == 1, "one page in the PDF, got %d" % len(pages))
    check(box is not None and float(box.group(1)) > float(box.group(2)), "landscape PDF page %r" % box)

    square = os.path.join(tmp, "511.wvt")
    data_file(square, "ECR 511T", 0, text)
    r = run(["print", "--data", square, "--geometry"], env)
    check(r.returncode == 0 and geometry(r.stdout)[0]["frame"] == [0], "square keys: no frame")

    bad_prints = (["print", "--data", sample], ["print", "--data", sample, "--geometry", "--pdf", pdf],
                  ["print", "--data", sample, "--width", "10", "--geometry"],
                  ["print", "--data", sample, "--height", "+x", "--geometry"],
                  ["print", "--data", sample, "--dpi", "0", "--geometry"])
    for bad, r in zip(bad_prints, pool.map(lambda a: run(a, env), bad_prints)):
        check(r.returncode == 2 and b"usage" in r.stderr, "wrong print line %r gives usage" % bad)
    r = run(["print", "--data", no_keyboard, "--geometry"], env)
    check(r.returncode == 1 and b"no keyboard" in r.stderr, "print without keyboard: %r" % r.stderr)

    # Files it cannot read: a clear error and exit status 1.
    garbage = os.path.join(tmp, "garbage.zfd")
    with open(garbage, "wb") as f:
        f.write(b"\x00\x01garbage" * 10)
    cut = os.path.join(tmp, "cut.wvt")
    with open(sample, "rb") as f:
        whole = f.read()
    with open(cut, "wb") as f:
        f.write(whole[:whole.index(b"1250")])  # the header ends early
    missing = os.path.join(tmp, "missing.zfd")
    runs = [(garbage, ["codes"]), (cut, ["render", "--png", png]), (missing, ["codes"]),
            (missing, ["render", "--png", png])]
    results = pool.map(lambda pc: run([pc[1][0], "--data", pc[0]] + pc[1][1:], env), runs)
    for (path, command), r in zip(runs, results):
        err = r.stderr.decode("utf-8", "replace")
        check(r.returncode == 1 and "keyboardtool: " in err and os.path.basename(path) in err and not r.stdout,
              "%s of %s: exit %d, %r" % (command[0], os.path.basename(path), r.returncode, err))

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all passed")
