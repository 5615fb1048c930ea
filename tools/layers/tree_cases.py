"""What the case tests of this folder's tools share: a small source tree written into a temporary
folder, the call without an argument, and the summary of the problems found."""

import os
import subprocess
import sys


def write_tree(src, files):
    """Writes files ({path below src: text}) below src."""
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
        with open(os.path.join(src, path), "w", encoding="utf-8") as out:
            out.write(text)


def usage_problems(script):
    """The tool called without an argument must refuse with exit status 2."""
    usage = subprocess.run([sys.executable, script], capture_output=True, text=True)
    return [] if usage.returncode == 2 else ["no argument: exit status %d" % usage.returncode]


def finish(problems, cases):
    """Prints the problems and the summary; the exit status of the case test."""
    for problem in problems:
        print(problem)
    print("%d cases, %d problems" % (cases, len(problems)))
    return 1 if problems else 0
