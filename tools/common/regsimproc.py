"""Starting the simulated register for a tool test: regsim.py over TCP on a free port, ending
when its standard input is closed.

A test script finds this module with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
"""
import subprocess
import sys


def start_regsim(regsim, data, *extra, text=True, stderr=None):
    """(process, port): regsim.py on the data folder with the extra arguments, once it said READY.
    The port is the text regsim printed."""
    process = subprocess.Popen([sys.executable, regsim, "--data", data, "--tcp", "0", "--exit-on-stdin-eof",
                                *extra],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, text=text)
    ready = process.stdout.readline()
    if not text:
        ready = ready.decode()
    if not ready.startswith("READY"):
        message = ready
        if stderr is not None:
            error = process.stderr.read()
            message += error if text else error.decode()
        process.kill()
        raise AssertionError(message)
    return process, ready.split("port=")[1].split()[0]
