"""Every tool under tools/ answers "--help" with its usage on standard output and exit 0, and
refuses an unknown option with exit 2 and its usage on standard error; neither call reads or
writes a file (installusers once wrote a users file named "--help"). The table must name every
program that tools/*/CMakeLists.txt builds and every Python script there that runs as a program.
Usage: usage_test.py BINDIR"""

import concurrent.futures
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINDIR = sys.argv[1] if len(sys.argv) > 1 else "."

# Per tool: calls that are wrong only through the unknown option, bare and after a plausible
# start, so that each command's own parser is reached.
PROGRAMS = {
    "arctool": [["--bogus"], ["scan", "--bogus"], ["list", "a.zip", "--bogus"], ["detect", "a", "--bogus"],
                ["zip", "a.zip", "--bogus", "x"], ["unzip", "a.zip", "--dir", "d", "--bogus"]],
    "closurecli": [["--bogus"], ["list", "--bogus"], ["sections", "f", "--bogus"], ["sentplu", "f", "--bogus"],
                   ["print", "1", "--record", "1", "--out", "o", "--bogus"],
                   ["money-import", "--register", "1", "--rows", "r", "--bogus"],
                   ["run", "--register", "1", "--bogus"], ["ticks", "--from", "2025-01-01T00:00:00",
                                                           "--to", "2025-01-01T00:01:00", "--bogus"],
                   ["update-plu", "--register", "1", "--bogus"]],
    "datafile": [["--bogus"], ["f.zfd", "--bogus"]],
    "installusers": [["--bogus"], ["-x"], ["users.bin", "--bogus"]],
    "journaltool": [["--bogus"], ["header", "f", "--bogus"], ["srr-info", "f", "--bogus"],
                    ["read", "--ini", "s.ini", "--data", "d.zfd", "--out", "o", "--bogus"],
                    ["print", "f", "--model", "m", "--out", "o", "--bogus"], ["srr", "f", "--out", "o", "--bogus"],
                    ["open", "f", "--model", "m", "--bogus"]],
    "keyboardtool": [["--bogus"], ["layout", "--model", "m", "--bogus"], ["codes", "--data", "d", "--bogus"],
                     ["render", "--data", "d", "--png", "p", "--bogus"],
                     ["print", "--data", "d", "--geometry", "--bogus"],
                     ["hit", "--data", "d", "1", "2", "--bogus"], ["band", "--data", "d", "1", "2", "3", "4", "--bogus"],
                     ["click", "--data", "d", "--x", "1", "--y", "2", "--bogus"]],
    "lekarcli": [["--bogus"], ["read", "--ini", "s.ini", "--model", "m", "--bogus"], ["list", "--bogus"],
                 ["insurers", "--bogus"], ["copies", "f", "--tag", "1", "--bogus"],
                 ["overview", "--from", "1.1.2025", "--to", "2.1.2025", "--bogus"], ["backup", "--to", "b.zip", "--bogus"],
                 ["restore", "--from", "b.zip", "--bogus"], ["delete", "--from", "1.1.2025", "--to", "2.1.2025", "--bogus"]],
    "linestream": [["--bogus"], ["decode", "f", "--bogus"], ["encode", "--mode", "0", "f", "--bogus"]],
    "linkcli": [["--bogus"], ["--ini", "s.ini", "--model", "m", "--probe", "--bogus"]],
    "modelexport": [["--bogus"], ["--output", "o.json", "--bogus"]],
    "moneyimptemplate": [["--bogus"], ["-x"], ["MoneyImp.bin", "--bogus"]],
    "printtool": [["--bogus"], ["table", "--data", "d", "--file", "1", "--out", "o", "--bogus"],
                  ["labels", "--data", "d", "--bogus"], ["launch", "p.txt", "--bogus"]],
    "mimetypeof": [["--bogus"], ["a", "b"]],
    "pwhash": [["--bogus"]],
    "stockcli": [["--bogus"], ["--data", "d.zfd", "--balance", "--bogus"]],
}
SCRIPTS = {
    "codepages/gen_tables.py": [["--bogus"], ["out.inc", "--bogus"]],
    "descriptions/generate.py": [["--bogus"]],
    "layers/check_layers.py": [["--bogus"], ["src", "--bogus"]],
    "layers/check_shell_reach.py": [["--bogus"], ["src", "--bogus"]],
    "layers/include_graph.py": [["--bogus"], [".", "--bogus"]],
    "regsim/regsim.py": [["--bogus"]],
    "stringtables/merge_strings.py": [["--bogus"]],
    "stringtables/stringids.py": [["--bogus"], ["check", "--bogus"]],
}


def built_programs():
    names = set()
    for path in glob.glob(os.path.join(TOOLS, "*", "CMakeLists.txt")):
        with open(path) as f:
            names.update(re.findall(r"add_executable\((\w+)", f.read()))
    return names


def runnable_scripts():
    names = set()
    for path in glob.glob(os.path.join(TOOLS, "*", "*.py")):
        if path.endswith("_test.py"):
            continue
        with open(path) as f:
            if '__name__ == "__main__"' in f.read():
                names.add(os.path.relpath(path, TOOLS))
    return names


class UsageTest(unittest.TestCase):
    def run_tool(self, command, args):
        with tempfile.TemporaryDirectory(prefix="usage-") as cwd:
            env = dict(os.environ, HOME=cwd, XDG_CONFIG_HOME=cwd, VITM_PROGRAM_DIR=cwd,
                       QT_QPA_PLATFORM="offscreen")
            p = subprocess.run(command + args, cwd=cwd, capture_output=True, env=env, timeout=60, stdin=subprocess.DEVNULL)
            left = os.listdir(cwd)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"), left

    def check(self, command, wrong_calls):
        # The calls are independent (each in a folder of its own): they run together, which
        # spares the wait for each program's start in turn.
        help_calls = [["--help"], wrong_calls[-1][:1] + ["--help"]]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda call: self.run_tool(command, call), help_calls + wrong_calls))
        for help_call, (rc, out, err, left) in zip(help_calls, results):
            with self.subTest(call=help_call):
                self.assertEqual((rc, err, left), (0, "", []), out)
                self.assertTrue(out.startswith("usage: "), out)
        for call, (rc, out, err, left) in zip(wrong_calls, results[len(help_calls):]):
            with self.subTest(call=call):
                self.assertEqual((rc, out, left), (2, "", []), err)
                self.assertIn("usage: ", err)

    def test_table_names_every_tool(self):
        self.assertEqual(built_programs(), set(PROGRAMS))
        self.assertEqual(runnable_scripts(), set(SCRIPTS))

    def test_programs(self):
        for name, wrong_calls in PROGRAMS.items():
            with self.subTest(tool=name):
                self.check([os.path.join(BINDIR, name)], wrong_calls)

    def test_scripts(self):
        for name, wrong_calls in SCRIPTS.items():
            with self.subTest(tool=name):
                self.check([sys.executable, os.path.join(TOOLS, name)], wrong_calls)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
