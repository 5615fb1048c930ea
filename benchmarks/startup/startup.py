#!/usr/bin/env python3
"""CPU time a start costs until the first window a user works in is on the screen: the program
to its welcome window, against a bare Qt main window with a menu bar, under a virtual X server.

    startup.py <vit-manager> <BareMainWindow> [--repetitions N] [--json FILE] [--goal X]

Each start runs in a fresh process with the language already chosen and the program folder made
by a first start beforehand, as a user meets it on any day but the first. The CPU time is that of
every thread of the process (its schedstat), read as soon as xdotool sees the window; the median
of N starts of each is compared. With --json the figures are written in Google Benchmark's format
for benchmarks/figures.py. The exit code is 1 when the ratio is above the goal (default 1.3).
"""
import argparse
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WELCOME_TITLE = "Začátek práce"  # the welcome window in Czech (the language chosen below)
BARE_TITLE = "Bare main window"


def start_x_server():
    """A virtual X server on a free display; returns (process, display)."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def missing_tool():
    """The first of the tools the window benchmarks need that is not installed, or None."""
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing (scripts/deps.sh installs it)", file=sys.stderr)
            return tool
    return None


def program_environment(root, display, stored_language):
    """The environment of a start on display with its folders below root and the language chosen
    (the registry value "Jazyk")."""
    config = pathlib.Path(root, "config")
    (config / "Ferrovant").mkdir(parents=True, exist_ok=True)
    (config / "Ferrovant" / "VIT-Manager.conf").write_text(f"[Ver2]\nJazyk={stored_language}\n")
    runtime = pathlib.Path(root, "runtime")
    runtime.mkdir(mode=0o700, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, HOME=root, XDG_CONFIG_HOME=str(config),
               XDG_RUNTIME_DIR=str(runtime), VITM_PROGRAM_DIR=str(pathlib.Path(root, "program")))
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def cpu_seconds(pid):
    """CPU time of every thread of pid so far, in seconds (nanosecond counters)."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def window_visible(pid, title, env):
    # --all: a window of the process with that title; without it xdotool takes either, and the
    # splash screen (the first window of the process) ended the measurement.
    r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^" + title + "$"],
                       env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return r.returncode == 0 and r.stdout.strip() != ""


def one_start(command, title, env, timeout=60.0):
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if process.poll() is not None:
                raise RuntimeError(f"{command[0]} ended with {process.returncode} before its window showed")
            if window_visible(process.pid, title, env):
                return cpu_seconds(process.pid)
            time.sleep(0.01)
        raise RuntimeError(f"no window \"{title}\" within {timeout:.0f} s")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("bare")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json")
    parser.add_argument("--goal", type=float, default=1.3)
    args = parser.parse_args()
    if missing_tool():
        return 2

    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory() as root:
            env = program_environment(root, display, 5000)
            one_start([args.program], WELCOME_TITLE, env)  # the first start installs the users file
            program, bare = [], []
            for _ in range(args.repetitions):
                program.append(one_start([args.program], WELCOME_TITLE, env))
                bare.append(one_start([args.bare], BARE_TITLE, env))
    finally:
        server.kill()
        server.wait()

    p, b = statistics.median(program), statistics.median(bare)
    ratio = p / b
    print(f"start-up CPU to the first window, median of {args.repetitions}: program {p * 1000:.0f} ms, "
          f"bare main window {b * 1000:.0f} ms, ratio {ratio:.2f} (goal <= {args.goal:g})")
    if args.json:
        figures = [{"name": name, "run_name": name, "run_type": "iteration", "cpu_time": value * 1000,
                    "real_time": value * 1000, "time_unit": "ms"}
                   for name, value in (("BM_StartupProgram", p), ("BM_StartupBareWindow", b))]
        pathlib.Path(args.json).write_text(json.dumps({"benchmarks": figures}))
    return 0 if ratio <= args.goal else 1


if __name__ == "__main__":
    sys.exit(main())
