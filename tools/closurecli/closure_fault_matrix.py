"""One closure killed, or given a full disk or an I/O error, at each of its file-changing system
calls in turn, and the next closure of the same register: every sale reaches the accounting
package exactly once (whole tables only), or the next closure reads it again from the register,
and nothing is left for a person to check.

A run of `closurecli run` under strace lists the closure's system calls that change a file below
the test's folder (writes, creations, renames, links, removals, syncs, truncations). Then, for
each of them, a fresh program folder and simulated register: the first closure under strace with
the call injected (`signal=KILL`, or `error=ENOSPC` for a write or a creation, `error=EIO` for
the rest), the next closure plain, and the checks.

Arguments: the closurecli program, regsim.py, the template MoneyImp.bin, the linestream program,
and --short (every few calls, for CTest) or --long (every call, both kinds; by hand).
Prints the number of runs and what became of the first closure's sales."""
import collections
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from closure_setup import Register, closure_folders, one_register_settings, write_sent_plu  # noqa: E402
from tooltest import check, failures  # noqa: E402

TOOL, REGSIM, TEMPLATE, LINESTREAM, MODE = sys.argv[1:6]
FIRST, NEXT = "2009-02-03 07:04:09", "2009-02-04 07:04:09"
SOLD = 1.5  # the day's sales of PLU 100 in the register's report
CHANGING = ["write", "pwrite64", "writev", "openat", "rename", "renameat", "renameat2", "link", "linkat",
            "unlink", "unlinkat", "mkdir", "mkdirat", "ftruncate", "fsync", "fdatasync"]
WRITING_OPEN = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


def prepared(tmp):
    """(program, env, register): a program folder for register 4 and its simulated register."""
    program, data, env = closure_folders(tmp, TEMPLATE)
    if not write_sent_plu(LINESTREAM, env, os.path.join(program, "exp", "P04PLU.bin"), "100"):
        raise AssertionError("the sent-PLU list cannot be written")
    register = Register(REGSIM, data)
    one_register_settings(program, register.port)
    return program, env, register


def file_changing_calls(tmp):
    """[(syscall, n, text)]: the calls of one closure that change a file below tmp, each with its
    number among the calls of that name of its process, as strace's when= counts them."""
    program, env, register = prepared(tmp)
    trace = os.path.join(tmp, "trace.txt")
    try:
        subprocess.run(["strace", "-f", "-qq", "-y", "-s", "0", "-e", "trace=" + ",".join(CHANGING), "-o", trace,
                        TOOL, "run", "--register", "4", "--now", FIRST], env=env, capture_output=True, timeout=120)
    finally:
        register.stop()
    counted = collections.Counter()
    calls = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = CALL.match(line)
            if not match:
                continue
            pid, name, rest = match.groups()
            counted[(pid, name)] += 1
            if tmp not in rest or "socket:" in rest.split(",")[0]:
                continue
            if name == "openat" and not WRITING_OPEN.search(rest):
                continue
            calls.append((name, counted[(pid, name)], "%s(%s" % (name, rest.strip()[:160])))
    return calls


def table_quantity(path):
    """The sum of JEDNOTEK of a whole table; None for a table whose header and size disagree."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 32:
        return None
    count, header, size = struct.unpack("<IHH", data[4:12])
    if header < 33 or size < 2 or len(data) not in (header + count * size, header + count * size + 1):
        return None
    fields, at = [], 32
    while at < header and data[at] != 0x0D:
        fields.append((data[at:at + 11].split(b"\0")[0].decode("ascii"), data[at + 16]))
        at += 32
    total = 0.0
    for r in range(count):
        record, pos = data[header + r * size:header + (r + 1) * size], 1
        for name, width in fields:
            if name == "JEDNOTEK":
                total += float(record[pos:pos + width].decode("ascii").strip() or 0)
            pos += width
    return total


def log_text(program):
    """The program log; empty before the first line."""
    path = os.path.join(program, "vit-managerLog.txt")
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        return f.read().decode("cp1250", errors="replace")


def one_case(name, n, kind):
    """What became of the day's sales with the first closure's nth call of name injected: a
    short word, and the faults found."""
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        program, env, register = prepared(tmp)
        try:
            action = "signal=KILL" if kind == "kill" else "error=" + kind
            first = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "-e", "trace=" + name,
                                    "-e", "inject=%s:%s:when=%d" % (name, action, n),
                                    TOOL, "run", "--register", "4", "--now", FIRST],
                                   env=env, capture_output=True, timeout=120)
            first_log = log_text(program)
            nxt = subprocess.run([TOOL, "run", "--register", "4", "--now", NEXT], env=env, capture_output=True,
                                 timeout=120)
        finally:
            register.stop()
        log = log_text(program)[len(first_log):]
        if nxt.returncode != 0:
            faults.append("the next closure failed: %r %r" % (nxt.stdout, nxt.stderr))
        imp = os.path.join(program, "imp")
        total = 0.0
        for table in sorted(os.listdir(imp)):
            if table.upper().startswith("OZBOZI"):
                quantity = table_quantity(os.path.join(imp, table))
                if quantity is None:
                    faults.append("a damaged table handed over: %s" % table)
                else:
                    total += quantity
        if abs(total - SOLD) > 1e-9:
            faults.append("%.3f booked instead of %.3f" % (total, SOLD))
        left = [table for table in os.listdir(imp) if table.startswith("~")]
        if left:
            faults.append("tables left waiting: %r" % left)
        if "Zkontrolujte" in log or "nelze zjistit" in log:
            faults.append("the next closure needs a person:\n" + log)
        records = subprocess.run([TOOL, "list"], capture_output=True, env=env, timeout=60).stdout.decode()
        if not any(line.startswith("4\t2009-02-04 07:04:09\t") for line in records.splitlines()):
            faults.append("no record of the next closure: %r" % records)
        # What became of the first closure's sales.
        if "byl předán jako OZBOZI.DBF" in log:
            word = "handed over by the next"
        elif "Konec uzávěrky" in first_log and "se předá při příští" not in first_log:
            word = "handed over by the first"
        else:
            word = "read again by the next"
    return word, faults


def main():
    if subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "true"], capture_output=True).returncode != 0:
        print("strace cannot trace here: skipped")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as tmp:
        calls = file_changing_calls(tmp)
    if "--list" in sys.argv:
        for call in calls:
            print("%s #%d: %s" % call)
    check(len(calls) > 20, "the closure's file-changing calls were found: %r" % calls)
    cases = []
    for index, (name, n, text) in enumerate(calls):
        error = "ENOSPC" if name in ("write", "pwrite64", "writev", "openat", "ftruncate") else "EIO"
        # The short form: every write and sync of the goods-movement table both ways, its other
        # calls one way in turn, and every tenth of the rest.
        table = "OZBOZI" in text
        both = table and name in ("write", "pwrite64", "writev", "fsync")
        if MODE == "--long" or both or (table and index % 2 == 0) or index % 10 == 0:
            cases.append((name, n, "kill", text))
        if MODE == "--long" or both or (table and index % 2 == 1) or index % 10 == 5:
            cases.append((name, n, error, text))
    outcomes = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=3 if MODE != "--long" else 4) as pool:
        futures = {pool.submit(one_case, name, n, kind): (name, n, kind, text) for name, n, kind, text in cases}
        for future in concurrent.futures.as_completed(futures):
            name, n, kind, text = futures[future]
            word, faults = future.result()
            outcomes[word] += 1
            for fault in faults:
                check(False, "%s at %s #%d (%s): %s" % (kind, name, n, text, fault))
    print("%d file-changing calls, %d runs (each a closure and the next): %s"
          % (len(calls), len(cases), ", ".join("%d %s" % (count, word) for word, count in sorted(outcomes.items()))))
    if failures:
        sys.exit(1)
    print("ok")


main()
