"""Runs arctool the way tests and people use it and checks its output format.
Argument: the path of the arctool program."""
import os
import subprocess
import sys
import tempfile
import time

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(args):
    return subprocess.run([TOOL] + args, capture_output=True, timeout=60)


def dos_time(t):
    lt = time.localtime(t)
    return ((lt.tm_year - 1980) << 25) | (lt.tm_mon << 21) | (lt.tm_mday << 16) | \
        (lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec // 2)


with tempfile.TemporaryDirectory() as tmp:
    os.makedirs(os.path.join(tmp, "sub"))
    os.makedirs(os.path.join(tmp, ".hid"))
    files = {"a.txt": 5, "B.TXT": 7, "c.bin": 11, "sub/d.txt": 13, ".hid/e.txt": 17}
    for name, size in files.items():
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(b"x" * size)
    os.chmod(os.path.join(tmp, "c.bin"), 0o444)
    stamp = 1700000000
    os.utime(os.path.join(tmp, "a.txt"), (stamp, stamp))

    # Masks, sorting by size, the line format and the summary.
    r = run(["scan", "--root", tmp, "--mask", "*.txt", "--sort", "size"])
    check(r.returncode == 0, "scan exit status %d: %s" % (r.returncode, r.stderr))
    lines = r.stdout.decode().splitlines()
    check(lines[-1] == "files 3 bytes 25", "summary: %r" % lines[-1:])
    rows = [l.split("\t") for l in lines[:-1]]
    check([os.path.relpath(r[3], tmp) for r in rows] == ["a.txt", "B.TXT", "sub/d.txt"], "order: %r" % rows)
    check(rows[0][1] == "%08X" % dos_time(stamp), "DOS time %s vs %08X" % (rows[0][1], dos_time(stamp)))
    check(all(r[2] == "0020" for r in rows), "attributes: %r" % rows)

    # Attribute lists, folders ending in "/", hidden folders and no recursion.
    r = run(["scan", "--root", tmp, "--attr", "readonly,directory", "--hidden-dirs"])
    out = r.stdout.decode()
    check("0021\t" + os.path.join(tmp, "c.bin") in out, "read-only file: %s" % out)
    check("0010\t" + os.path.join(tmp, "sub") + "/\n" in out, "folder entry: %s" % out)
    check("0012\t" + os.path.join(tmp, ".hid") + "/\n" in out, "hidden folder entry: %s" % out)
    check(out.endswith("files 1 bytes 11\n"), "summary: %s" % out)
    r = run(["scan", "--root", tmp, "--no-recurse", "--attr-ex", "readonly"])
    check(r.stdout.decode().endswith("files 2 bytes 12\n"), "no recursion: %s" % r.stdout)

    # FileSpec lines.
    r = run(["scan", os.path.join(tmp, "sub", "*.txt"), os.path.join(tmp, "*.bin")])
    check(r.stdout.decode().endswith("files 2 bytes 24\n"), "specs: %s" % r.stdout)

    # decode: one decoder on a raw member stream; exit 1 with the error line on bad data.
    import zlib
    data = b"pokladna uzaverka " * 4000
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    with open(os.path.join(tmp, "m.raw"), "wb") as f:
        f.write(c.compress(data) + c.flush())
    out = os.path.join(tmp, "m.out")
    for method in ("8",):  # (Deflate64 reads length code 285 differently)
        r = run(["decode", method, "0", str(len(data)), os.path.join(tmp, "m.raw"), out])
        check(r.returncode == 0, "decode %s: %s" % (method, r.stderr))
        check(open(out, "rb").read() == data, "decode %s output" % method)
    with open(os.path.join(tmp, "bad.raw"), "wb") as f:
        f.write(b"\x07\x00")
    r = run(["decode", "8", "0", "10", os.path.join(tmp, "bad.raw"), out])
    check(r.returncode == 1 and r.stderr.decode().startswith("error 25116 Bad block: "), "bad data: %r" % r.stderr)
    r = run(["decode", "7", "0", "10", os.path.join(tmp, "bad.raw"), out])
    check(r.returncode == 1 and b"25326" in r.stderr, "unsupported method: %r" % r.stderr)

    # detect, outname, method.
    import zipfile
    zpath = os.path.join(tmp, "d.zip")
    with zipfile.ZipFile(zpath, "w") as z:
        z.writestr("x.txt", "hello")
    r = run(["detect", zpath])
    line = r.stdout.decode().strip()
    check(r.returncode == 0 and line.startswith("ArcType=atZip ArcStartOffset=") and
          line.endswith("EndRecordFlags=7 OffsetBias=0 ArcFileSize=%d" % os.path.getsize(zpath)), "detect: %r" % line)
    r = run(["detect", os.path.join(tmp, "none.zip")])
    check(r.returncode == 1 and r.stderr.decode().startswith("error 25235 Error opening file: "), "detect missing: %r" % r.stderr)
    r = run(["outname", "--extract-dir", tmp, "--use-stored-dirs", "dir/a.txt"])
    check(r.stdout.decode().strip() == os.path.realpath(tmp) + "/dir/a.txt", "outname: %r" % r.stdout)
    r = run(["outname", "--extract-dir", tmp, "--use-stored-dirs", "../a.txt"])
    check(r.returncode == 1 and r.stderr.decode() == "error 25117 Unsafe member name: ../a.txt\n", "outname ..: %r" % r.stderr)
    r = run(["method", "8", "6"])
    check(r.stdout == b"DeflateS\n", "method: %r" % r.stdout)

    # zip, list and unzip round trip, checked by Info-ZIP's unzip.
    zsrc = os.path.join(tmp, "zsrc")
    os.makedirs(zsrc)
    with open(os.path.join(zsrc, "t.txt"), "wb") as f:
        f.write(b"pokladna " * 500)
    arc = os.path.join(tmp, "w.zip")
    r = run(["zip", arc, "--level", "X", "--password", "pw", os.path.join(zsrc, "*")])
    check(r.returncode == 0 and r.stdout == b"compressed 1\n", "zip: %r %r" % (r.stdout, r.stderr))
    check(subprocess.run(["unzip", "-tq", "-P", "pw", arc], capture_output=True).returncode == 0, "unzip -t")
    r = run(["list", arc])
    fields = r.stdout.decode().split("\t")
    check(fields[0] == "DeflateX" and fields[1] == "0003" and fields[3] == "4500" and fields[6] == "00000020"
          and fields[7] == "t.txt\n", "list: %r" % r.stdout)
    out_dir = os.path.join(tmp, "uz")
    r = run(["unzip", arc, "--dir", out_dir, "--ask-password", "bad", "--ask-password", "pw"])
    check(r.stdout == b"extracted 1\n" and b"error 26517 Invalid password: t.txt" in r.stderr, "unzip: %r %r" % (r.stdout, r.stderr))
    check(open(os.path.join(out_dir, "t.txt"), "rb").read() == b"pokladna " * 500, "unzip output")
    # A changed file (its time) of a member's name needs OnReplaceFile.
    st = os.stat(os.path.join(zsrc, "t.txt"))
    os.utime(os.path.join(zsrc, "t.txt"), (st.st_atime, st.st_mtime - 86400))
    r = run(["zip", arc, os.path.join(zsrc, "t.txt")])
    check(r.returncode == 1 and b"error 25270 Required event not assigned" in r.stderr and b"(OnReplaceFile)" in r.stderr,
          "replace without handler: %r" % r.stderr)

    # Switches: empty folders, duplicate rename, read, delete; the reader's recursion,
    # exclusion and overwrite question.
    ssrc = os.path.join(tmp, "ssrc")
    os.makedirs(os.path.join(ssrc, "empty"))
    os.makedirs(os.path.join(ssrc, "d"))
    for name in ("a.txt", "b.txt", "d/c.txt"):
        with open(os.path.join(ssrc, name), "wb") as f:
            f.write(name.encode() * 100)
    sarc = os.path.join(tmp, "s.zip")
    r = run(["zip", sarc, "--store-empty-dirs", os.path.join(ssrc, "*")])
    check(r.stdout == b"compressed 4\n", "zip folders: %r %r" % (r.stdout, r.stderr))
    names = subprocess.run([sys.executable, "-c", "import zipfile,sys; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))", sarc],
                           capture_output=True).stdout
    check(names == b"['a.txt', 'b.txt', 'd/c.txt', 'empty/']\n", "names: %r" % names)
    r = run(["zip", sarc, "--rename", "a-old.txt", os.path.join(ssrc, "a.txt")])
    check(r.returncode == 0 and r.stdout == b"compressed 1\n", "rename: %r %r" % (r.stdout, r.stderr))
    r = run(["zip", sarc, "--switch", "read"])
    lines = r.stdout.decode().splitlines()
    check(len(lines) == 6 and lines[0] == "0\t0" and lines[-1] == "compressed 5", "read: %r" % r.stdout)
    r = run(["zip", sarc, "--switch", "delete", "b.txt"])
    check(r.returncode == 0 and r.stdout == b"compressed 1\n", "delete: %r %r" % (r.stdout, r.stderr))
    check(subprocess.run(["unzip", "-tq", sarc], capture_output=True).returncode == 0, "unzip -t after delete")
    udir = os.path.join(tmp, "su")
    r = run(["unzip", sarc, "--dir", udir, "--recurse", "--exclude", "a-*", "*.txt"])
    check(r.stdout == b"extracted 2\n" and sorted(os.listdir(udir)) == ["a.txt", "c.txt"], "unzip recurse: %r %r" % (r.stdout, os.listdir(udir)))
    r = run(["unzip", sarc, "--dir", udir, "--confirm-overwrites", "a.txt"])
    check(r.returncode == 1 and b"error 25270 Required event not assigned: a.txt (OnFileExists)" in r.stderr, "confirm: %r" % r.stderr)
    r = run(["unzip", sarc, "--dir", udir, "--confirm-overwrites", "--on-exists", "rename:a2.txt", "a.txt"])
    check(r.stdout == b"extracted 1\n" and os.path.exists(os.path.join(udir, "a2.txt")), "confirm rename: %r %r" % (r.stdout, r.stderr))

    # Spanning over fake removable disks: labels printed per disk, read back from the disks;
    # a first disk with too little room asks to clear it (and is cancelled); an Info-ZIP split
    # archive is read through the next-volume answer.
    psrc = os.path.join(tmp, "psrc")
    os.makedirs(psrc)
    for i in range(3):
        with open(os.path.join(psrc, "f%d.bin" % i), "wb") as f:
            f.write(os.urandom(120000))
    mount, disks = os.path.join(tmp, "A"), os.path.join(tmp, "disks")
    os.environ["XDG_DATA_HOME"] = os.path.join(tmp, "trash")
    fake = ["--fake-removable", "%s:%s:100000" % (mount, disks)]
    r = run(["zip", os.path.join(mount, "arc.zip"), "--store"] + fake + [os.path.join(psrc, "*.bin")])
    check(r.returncode == 0 and r.stdout.decode().splitlines() ==
          ["disk %d label PKBACK# 00%d" % (n, n) for n in range(1, 5)] + ["compressed 3"], "span: %r %r" % (r.stdout, r.stderr))
    pout = os.path.join(tmp, "pout")
    r = run(["unzip", os.path.join(mount, "arc.zip"), "--dir", pout] + fake)
    same = all(open(os.path.join(pout, "f%d.bin" % i), "rb").read() == open(os.path.join(psrc, "f%d.bin" % i), "rb").read()
               for i in range(3)) if r.returncode == 0 else False
    check(r.stdout == b"extracted 3\n" and same, "span read: %r %r" % (r.stdout, r.stderr))
    disks2 = os.path.join(tmp, "disks2")
    os.makedirs(os.path.join(disks2, "1"))
    with open(os.path.join(disks2, "1", "other.dat"), "wb") as f:
        f.write(b"o" * 40001)
    r = run(["zip", os.path.join(mount, "arc.zip"), "--store", "--leave-space", "50000",
             "--fake-removable", "%s:%s:100000" % (mount, disks2), os.path.join(psrc, "f0.bin")])
    check(r.returncode == 1 and r.stdout == b"clear disk required 60000 free 59999\ncompressed 0\n" and
          b"error 25443" in r.stderr,
          "clear disk: %r %r" % (r.stdout, r.stderr))
    with open(os.path.join(tmp, "big.bin"), "wb") as f:
        f.write(os.urandom(300000))
    subprocess.run(["zip", "-q", "-s", "64k", "split.zip", "big.bin"], cwd=tmp, check=True)
    r = run(["unzip", os.path.join(tmp, "split.zip"), "--dir", os.path.join(tmp, "sout")])
    check(r.stdout == b"extracted 1\n" and open(os.path.join(tmp, "sout", "big.bin"), "rb").read() ==
          open(os.path.join(tmp, "big.bin"), "rb").read(), "split read: %r %r" % (r.stdout, r.stderr))
    os.rename(os.path.join(tmp, "split.z02"), os.path.join(tmp, "away"))
    r = run(["unzip", os.path.join(tmp, "split.zip"), "--dir", os.path.join(tmp, "sout2")])
    check(r.returncode == 1 and b"error 25443" in r.stderr and r.stdout == b"extracted 0\n" and
          not os.path.exists(os.path.join(tmp, "sout2", "big.bin")), "split volume missing: %r %r" % (r.stdout, r.stderr))

    # An archive built in the temporary folder and copied onto a full disk names the full disk.
    full = os.path.join(tmp, "full")
    os.makedirs(full)
    if os.geteuid() == 0 and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", full],
                                            capture_output=True).returncode == 0:
        try:
            r = run(["zip", os.path.join(full, "a.zip"), "--store", os.path.join(tmp, "big.bin")])
            check(r.returncode == 1 and b"error 25160 Disk full" in r.stderr, "full disk: %r %r" % (r.stdout, r.stderr))
        finally:
            subprocess.run(["umount", full])
    else:
        print("full disk: skipped, mounting a small tmpfs needs root")

    # Modes: archives and extracted files get the mode of a new file under the process umask,
    # as unzip, 7-Zip and Python give them; a read-only member loses the write bits.
    def run_masked(args, mask):
        return subprocess.run([TOOL] + args, capture_output=True, timeout=60,
                              preexec_fn=lambda: os.umask(mask))
    msrc = os.path.join(tmp, "modes")
    os.makedirs(msrc)
    for name in ("rw.txt", "ro.txt"):
        with open(os.path.join(msrc, name), "wb") as f:
            f.write(name.encode() * 20)
    os.chmod(os.path.join(msrc, "ro.txt"), 0o444)
    for mask, plain in ((0o022, 0o644), (0o027, 0o640), (0o002, 0o664)):
        arc = os.path.join(tmp, "modes%o.zip" % mask)
        r = run_masked(["zip", arc, os.path.join(msrc, "rw.txt"), os.path.join(msrc, "ro.txt")], mask)
        check(r.returncode == 0 and os.stat(arc).st_mode & 0o7777 == plain,
              "archive mode under umask %o: %o %r" % (mask, os.stat(arc).st_mode & 0o7777, r.stderr))
        out = os.path.join(tmp, "mout%o" % mask)
        r = run_masked(["unzip", arc, "--dir", out], mask)
        modes = {n: os.stat(os.path.join(out, n)).st_mode & 0o7777 for n in ("rw.txt", "ro.txt")} \
            if r.returncode == 0 else {}
        check(modes == {"rw.txt": plain, "ro.txt": plain & ~0o222},
              "extracted modes under umask %o: %r %r" % (mask, modes, r.stderr))
    # An archive that is replaced keeps its mode.
    os.chmod(os.path.join(tmp, "modes22.zip"), 0o600)
    r = run_masked(["zip", os.path.join(tmp, "modes22.zip"), os.path.join(msrc, "rw.txt")], 0o022)
    check(r.returncode == 0 and os.stat(os.path.join(tmp, "modes22.zip")).st_mode & 0o7777 == 0o600,
          "updated archive keeps 0600: %o" % (os.stat(os.path.join(tmp, "modes22.zip")).st_mode & 0o7777))

    # A folder link already in the target is never followed: the members through it are refused
    # by name, the folder it points to stays empty, and the other members are extracted.
    lsrc = os.path.join(tmp, "lsrc")
    os.makedirs(os.path.join(lsrc, "docs", "deep"))
    for name in ("docs/a.txt", "docs/deep/b.txt", "top.txt"):
        with open(os.path.join(lsrc, name), "wb") as f:
            f.write(b"member " + name.encode())
    subprocess.run(["zip", "-qr", "../links.zip", "docs", "top.txt"], cwd=lsrc, check=True)
    outside = os.path.join(tmp, "outside")
    lout = os.path.join(tmp, "lout")
    os.makedirs(outside)
    os.makedirs(lout)
    os.symlink(outside, os.path.join(lout, "docs"))
    os.symlink(os.path.join(outside, "planted.txt"), os.path.join(lout, "top.txt"))
    r = run(["unzip", os.path.join(tmp, "links.zip"), "--dir", lout, "--use-stored-dirs", "--create-stored-dirs"])
    err = r.stderr.decode()
    check(r.returncode == 1 and os.listdir(outside) == [], "nothing written through the link: %r" % os.listdir(outside))
    for name in ("docs/a.txt", "docs/deep/b.txt", "top.txt"):
        check("error 25120 Path leads through a symbolic link: %s" % name in err, "refused by name: %s %r" % (name, err))
    check(os.path.islink(os.path.join(lout, "docs")) and os.path.islink(os.path.join(lout, "top.txt")),
          "the links stay as they were")
    os.makedirs(os.path.join(tmp, "lout2"))
    os.symlink(outside, os.path.join(tmp, "lout2", "docs"))
    subprocess.run(["zip", "-q", "../links2.zip", "top.txt"], cwd=lsrc, check=True)
    r = run(["unzip", os.path.join(tmp, "links2.zip"), "--dir", os.path.join(tmp, "lout2"), "--use-stored-dirs"])
    check(r.returncode == 0 and open(os.path.join(tmp, "lout2", "top.txt"), "rb").read() == b"member top.txt",
          "a member beside the link: %r" % r.stderr)

    # A file-size limit (ulimit -f) ends nothing with SIGXFSZ: the write is reported as the limit
    # with the file, never as a full disk, and no temporary file stays behind.
    def run_limited(args, limit):
        import resource
        return subprocess.run([TOOL] + args, capture_output=True, timeout=60,
                              preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)))
    big = os.path.join(tmp, "limit.bin")
    with open(big, "wb") as f:
        f.write(os.urandom(200000))
    ltemp = os.path.join(tmp, "ltemp")
    os.makedirs(ltemp)
    r = run_limited(["zip", os.path.join(tmp, "limited.zip"), "--temp-dir", ltemp, big], 65536)
    check(r.returncode == 1 and b"error 25121 File size limit reached: " in r.stderr and
          b"Disk full" not in r.stderr and os.listdir(ltemp) == [] and
          not os.path.exists(os.path.join(tmp, "limited.zip")),
          "zip under ulimit -f: rc %d %r %r" % (r.returncode, r.stderr, os.listdir(ltemp)))
    subprocess.run(["zip", "-q0", "limit.zip", "limit.bin"], cwd=tmp, check=True)
    lout = os.path.join(tmp, "limit_out")
    os.makedirs(lout)
    r = run_limited(["unzip", os.path.join(tmp, "limit.zip"), "--dir", lout], 65536)
    check(r.returncode == 1 and b"error 25121 File size limit reached: %s" % os.path.join(lout, "limit.bin").encode()
          in r.stderr and b"Disk full" not in r.stderr and os.listdir(lout) == [],
          "unzip under ulimit -f: rc %d %r %r" % (r.returncode, r.stderr, os.listdir(lout)))

    # Bad options.
    r = run(["scan", "--attr", "bogus"])
    check(r.returncode != 0, "a bad attribute is refused")
    r = run(["frobnicate"])
    check(r.returncode != 0, "an unknown command is refused")

sys.exit(1 if failures else 0)
