"""Runs the linestream tool the way people and scripts use it: encode, decode, damaged
files and the passphrase setting. Argument: the path of the linestream program."""
import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(args, stdin=b"", env=None):
    return subprocess.run([TOOL] + args, input=stdin, capture_output=True, env=env, timeout=60)


with tempfile.TemporaryDirectory() as tmp:
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config"), HOME=tmp)
    path = os.path.join(tmp, "f.dat")
    czech = "Příliš žluťoučký kůň úpěl ďábelské ódy"
    lines = ["ZEFA4FILE", "", "0123456789", czech, "x" * 11]
    text = "".join(l + "\n" for l in lines).encode("utf-8")

    # The first line of every data file, byte for byte.
    r = run(["encode", "--mode", "0", path], b"ZEFA4FILE\n", env)
    check(r.returncode == 0, "encode mode 0")
    check(open(path, "rb").read() == bytes.fromhex("0900FFD7392D6D007A6C48"), "mode 0 bytes of ZEFA4FILE")

    # A ten-byte line in mode 1: two pieces, the second empty.
    r = run(["encode", "--mode", "1", path], b"0123456789\r\n", env)
    check(open(path, "rb").read() == b"\x02\x00\x10\x001nY8tPQHVIM9/A==\x00\x00", "mode 1 bytes of a piece")

    for mode in ("0", "1"):
        r = run(["encode", "--mode", mode, path], text, env)
        check(r.returncode == 0, "encode mode " + mode)
        for given in (["--mode", mode], []):
            r = run(["decode"] + given + [path], env=env)
            check(r.returncode == 0 and r.stdout == text, "round trip mode %s %s" % (mode, given))
        r = run(["decode", "--hex", path], env=env)
        want = "".join(l.encode("cp1250").hex().upper() + "\n" for l in lines).encode()
        check(r.returncode == 0 and r.stdout == want, "hex mode " + mode)

        # Every cut inside the file is reported, with the read error text.
        full = open(path, "rb").read()
        for cut in (1, 3, len(full) // 2, len(full) - 1):
            open(path, "wb").write(full[:cut])
            r = run(["decode", "--mode", mode, path], env=env)
            check(r.returncode == 1 and "došlo k chybě" in r.stderr.decode("utf-8"),
                  "truncated at %d, mode %s: %r" % (cut, mode, r.stderr))

    # Refused input leaves the previous file as it was.
    open(path, "wb").write(b"previous")
    r = run(["encode", "--mode", "0", path], "a\n\u4e2d\n".encode("utf-8"), env)
    check(r.returncode == 1 and b"line 2" in r.stderr, "letter outside code page 1250")
    check(open(path, "rb").read() == b"previous", "file kept after refused input")
    r = run(["encode", "--mode", "0", os.path.join(tmp, "no", "such", "f.dat")], b"a\n", env)
    check(r.returncode == 1 and "Při zápisu do souboru" in r.stderr.decode("utf-8"), "write into a missing folder")
    r = run(["decode", os.path.join(tmp, "missing.dat")], env=env)
    check(r.returncode == 1 and "Při čtení ze souboru" in r.stderr.decode("utf-8"), "missing file")
    check(run(["encode", path], b"", env).returncode == 2, "encode needs a mode")
    check(run(["decode", "--mode", "2", path], env=env).returncode == 2, "mode 2 is no mode")

    # An empty file has no lines.
    open(path, "wb").write(b"")
    r = run(["decode", path], env=env)
    check(r.returncode == 0 and r.stdout == b"", "empty file")

    # The passphrase comes from the setting "StreamKey" of section "Ver2" when it is there.
    r = run(["encode", "--mode", "1", path], b"0123456789\n", env)
    default_bytes = open(path, "rb").read()
    conf = os.path.join(tmp, "config", "Ferrovant")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "VIT-Manager.conf"), "w") as f:
        f.write("[Ver2]\nStreamKey=another passphrase\n")
    r = run(["encode", "--mode", "1", path], b"0123456789\n", env)
    check(r.returncode == 0 and open(path, "rb").read() != default_bytes, "StreamKey setting changes the key")
    r = run(["decode", "--mode", "1", path], env=env)
    check(r.returncode == 0 and r.stdout == b"0123456789\n", "StreamKey round trip")
    os.remove(os.path.join(conf, "VIT-Manager.conf"))
    r = run(["decode", "--mode", "1", path], env=env)
    check(r.returncode != 0 or r.stdout != b"0123456789\n", "other key does not read it")

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
