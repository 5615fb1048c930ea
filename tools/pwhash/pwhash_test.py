"""Runs pwhash as an administrator would and checks its output with Python's own PBKDF2.
Argument: the path of the pwhash program."""
import hashlib
import re
import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(stdin, args=()):
    return subprocess.run([TOOL, *args], input=stdin, capture_output=True, timeout=60)


FORM = re.compile(r"^\$pbkdf2-sha256\$(\d+)\$([0-9a-f]{32})\$([0-9a-f]{64})\n$")

password = "žluťoučký kůň"
first = run((password + "\r\n").encode("utf-8"))
second = run((password + "\n").encode("utf-8"))
check(first.returncode == 0 and second.returncode == 0, "hashes a Czech password")
forms = [FORM.match(r.stdout.decode("ascii", "replace")) for r in (first, second)]
check(all(forms), "prints the stored form: %r" % first.stdout)
if all(forms):
    for m in forms:
        count, salt, digest = int(m.group(1)), bytes.fromhex(m.group(2)), m.group(3)
        check(count == 600000, "600000 iterations")
        check(hashlib.pbkdf2_hmac("sha256", password.encode("cp1250"), salt, count).hex() == digest,
              "hash over the code page 1250 bytes")
    check(forms[0].group(2) != forms[1].group(2), "a new salt each time")

check(run(b"\n").returncode == 1, "refuses an empty password")
check(run("日本".encode("utf-8")).returncode == 1, "refuses characters outside code page 1250")
check(run(b"x\n", ["--bogus"]).returncode == 2, "usage on arguments")
help_run = run(b"x\n", ["--help"])
check(help_run.returncode == 0 and help_run.stdout.startswith(b"usage: "), "usage on --help")

sys.exit(1 if failures else 0)
