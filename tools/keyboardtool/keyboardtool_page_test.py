"""Runs keyboardtool's hit, band and click as the designer page's mouse would: which key a point
hits, which keys a dragged band selects, and what a click does, including the code it writes into
the key-code file of a saved data file.
Argument: the path of the keyboardtool program."""
import concurrent.futures
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from tooltest import check, failures, runner, tool_env  # noqa: E402

TOOL = sys.argv[1]
run = runner(TOOL)


def out(r):
    return r.stdout.decode("utf-8").strip()


def codes_text(blocks):
    return "".join("%04d" % (1000 + k) for k in range(1, blocks + 1))


def data_file(path, model, text, files=None):
    """A plain-text data file (version 3): the key-code file 15 in rows of 80 characters, and
    other register files as {number: [row text, ...]}."""
    lines = ["WZM3", "0", model, "1250", "|", "~KOM written by the test", "~FILE15"]
    for n, at in enumerate(range(0, len(text), 80), start=1):
        lines.append("%d|%s|" % (n, text[at:at + 80]))
    for number, rows in (files or {}).items():
        lines.append("~FILE%d" % number)
        lines.extend(rows)
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1250"))


with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(6) as pool:
    env = tool_env(tmp, runtime=True, QT_QPA_PLATFORM="offscreen")

    text = codes_text(280)
    k511 = os.path.join(tmp, "511.wvt")
    data_file(k511, "ECR 511T", text)
    # Key 2 of "ECR 511T" (the first coded key) spans 379..507 x 5..133 at zoom 1; key 8 starts
    # at x 1501.
    z1 = ["--zoom", "1"]
    hits = [(["379", "5"], "2"), (["507", "133"], "2"), (["378", "60"], "-1"), (["508", "60"], "-1"),
            (["5", "5"], "0"), (["-40", "-40"], "-1"), (["190", "2"], "-1")]
    results = pool.map(lambda h: run(["hit", "--data", k511] + z1 + h[0], env), hits)
    for (point, index), r in zip(hits, results):
        check(r.returncode == 0 and out(r) == index, "hit %r: %r %r" % (point, out(r), r.stderr))
    r = run(["hit", "--data", k511, "--zoom", "0.5", "200", "10"], env)
    check(out(r) == "2", "hit at zoom 0.5: %r" % out(r))

    bands = [(["0", "0", "5", "5"], ""),            # five pixels: still a click
             (["0", "0", "6", "6"], "0"),           # the corner: empty cells sit there, the feed key too
             (["382", "20", "1501", "30"], "2,8"),  # touching key 8's edge selects it
             (["382", "20", "1500", "30"], "2")]
    results = pool.map(lambda b: run(["band", "--data", k511] + z1 + b[0], env), bands)
    for (corners, selected), r in zip(bands, results):
        check(r.returncode == 0 and out(r) == selected, "band %r: %r %r" % (corners, out(r), r.stderr))

    # Level 1 of "ECR 906F" shows nine columns: a point on the tenth hits nothing.
    k906 = os.path.join(tmp, "906.wvt")
    data_file(k906, "ECR 906F", text)
    r0 = run(["hit", "--data", k906] + z1 + ["1800", "60"], env)
    r1 = run(["hit", "--data", k906] + z1 + ["--level", "1", "1800", "60"], env)
    check(out(r0) == "9" and out(r1) == "-1", "tenth column on levels 0 and 1: %r %r" % (out(r0), out(r1)))

    # Clicks in the key-function mode: the picker and the code written.
    saved = os.path.join(tmp, "saved.zfd")
    r = run(["click", "--data", k511] + z1 + ["--x", "1565", "--y", "69", "--pick", "2480", "--save", saved], env)
    check(r.returncode == 0 and out(r).splitlines() == ["picker 1002 0", "written 5 2480"],
          "click and pick: %r %r" % (out(r), r.stderr))
    r = run(["codes", "--data", saved], env)
    keys = json.loads(r.stdout)["keys"] if r.returncode == 0 else []
    check(len(keys) > 8 and keys[8] == ["2480", 5] and keys[2] == ["1001", 1],
          "the saved file carries the code: %r" % keys[:9])

    k22 = os.path.join(tmp, "22.wvt")
    data_file(k22, "ECR 22T/24T", text)
    empty = os.path.join(tmp, "empty.wvt")
    data_file(empty, "ECR 511T", "")
    tender = os.path.join(tmp, "tender.wvt")
    data_file(tender, "ECR 511T", "3101" + text[4:])
    plu = os.path.join(tmp, "plu.wvt")
    data_file(plu, "ECR 511T", "2380" + text[4:], {3: ["1|23|Rohlik|"]})
    damaged = os.path.join(tmp, "damaged.wvt")
    data_file(damaged, "ECR 511T", "2380" + text[4:], {3: ["1|2x3|Rohlik|"]})
    clicks = [([k22, "5", "5"], [], "message 427"),
              ([empty, "440", "69"], [], "message 827 825"),
              ([tender, "440", "69"], [], "message 123"),
              ([k511, "60", "69"], [], "message 123"),          # the receipt-feed key
              ([k511, "440", "69"], [], "picker 1001 0"),
              ([k511, "1200", "69"], [], "none"),               # between the keys
              ([plu, "440", "69"], ["--design"], "design PLU23 - Rohlik"),
              ([k511, "60", "69"], ["--design"], "design RECEIPT|FEED"),  # the tool speaks English
              ([k511, "440", "69"], ["--design", "--pick", "2480"], "design 1001?")]
    results = pool.map(lambda c: run(["click", "--data", c[0][0]] + z1 + ["--x", c[0][1], "--y", c[0][2]] + c[1], env),
                       clicks)
    for (where, extra, expected), r in zip(clicks, results):
        check(r.returncode == 0 and out(r) == expected,
              "click %s %r: %r %r" % (os.path.basename(where[0]), where[1:] + extra, out(r), r.stderr))
    r = run(["click", "--data", damaged] + z1 + ["--x", "440", "--y", "69", "--design"], env)
    check(r.returncode == 0 and out(r).startswith("error "), "unreadable PLU code: %r" % out(r))

    bad_lines = (["hit", "--data", k511, "5"], ["band", "--data", k511, "1", "2", "3"],
                 ["click", "--data", k511, "--x", "5"], ["click", "--data", k511, "--x", "5", "--y", "5", "7"],
                 ["hit", "--data", k511, "--design", "5", "5"], ["hit", "--data", k511, "--zoom", "11", "5", "5"],
                 ["hit", "--data", k511, "x", "5"], ["render", "--data", k511, "5", "--png", saved])
    for bad, r in zip(bad_lines, pool.map(lambda a: run(a, env), bad_lines)):
        check(r.returncode == 2 and b"usage" in r.stderr, "wrong command line %r gives usage" % bad)
    r = run(["click", "--data", os.path.join(tmp, "missing.zfd"), "--x", "5", "--y", "5"], env)
    check(r.returncode == 1 and b"missing.zfd" in r.stderr, "missing data file: %r" % r.stderr)

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all passed")
