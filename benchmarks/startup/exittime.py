#!/usr/bin/env python3
"""Wall time from the user's close of the main window until the program's process has ended,
with no transfer or closure running, under a virtual X server.

    exittime.py <vit-manager> [--repetitions N] [--json FILE] [--goal SECONDS]

Each run starts the program in English with the program folder made by a first start, waits
for its main window, then asks the window to close the way a window manager's close button
does (a WM_DELETE_WINDOW message, sent through Xlib) and measures until the process is gone.
The median of N runs is compared with the goal (default 0.5 s); the exit code is 1 above it.
"""
import argparse
import ctypes
import ctypes.util
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from startup import missing_tool, program_environment, start_x_server  # noqa: E402

MAIN_TITLE = "VIT-Manager v\\. 3\\.04\\.05"
START_TITLE = "Start"  # the window a start shows over the main window, in English


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that went away before the message reached it is no reason to end the benchmark.
IGNORE_ERRORS = ERROR_HANDLER(lambda display, error: 0)


def ask_to_close(display, window):
    """Sends window the window manager's close request (ICCCM WM_DELETE_WINDOW)."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    x.XSetErrorHandler(IGNORE_ERRORS)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    event = XEvent()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    x.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


def find_window(pid, title, env):
    command = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^" + title + "$"]
    r = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    ids = r.stdout.split()
    return int(ids[0]) if r.returncode == 0 and ids else None


def wait_for_window(process, title, env, timeout):
    deadline = time.monotonic() + timeout
    while True:
        if process.poll() is not None:
            raise RuntimeError(f"the program ended with {process.returncode} before \"{title}\" showed")
        if time.monotonic() > deadline:
            raise RuntimeError(f"no window \"{title}\" within {timeout:.0f} s")
        window = find_window(process.pid, title, env)
        if window is not None:
            return window
        time.sleep(0.05)


def one_exit(program, env, timeout=60.0):
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Once the main window shows, the start window over it is closed first, as a user does;
        # then the idle main window.
        window = wait_for_window(process, MAIN_TITLE, env, timeout)
        wait_for_window(process, START_TITLE, env, timeout)
        while (start := find_window(process.pid, START_TITLE, env)) is not None:
            ask_to_close(env["DISPLAY"], start)
            time.sleep(0.2)
        time.sleep(1.0)  # the start's timers have run: nothing is left but the idle window
        started = time.monotonic()
        ask_to_close(env["DISPLAY"], window)
        process.wait(timeout=timeout)
        return time.monotonic() - started
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json")
    parser.add_argument("--goal", type=float, default=0.5)
    args = parser.parse_args()
    if missing_tool():
        return 2

    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory() as root:
            env = program_environment(root, display, 10000)  # English: the start window is "Start"
            one_exit(args.program, env)  # the first start installs the users file
            times = [one_exit(args.program, env) for _ in range(args.repetitions)]
    finally:
        server.kill()
        server.wait()

    median = statistics.median(times)
    print(f"exit from the close request until the process ended, median of {args.repetitions}: "
          f"{median * 1000:.0f} ms (goal <= {args.goal * 1000:.0f} ms); runs "
          + ", ".join(f"{t * 1000:.0f}" for t in times))
    if args.json:
        figure = {"name": "BM_ExitTime", "run_name": "BM_ExitTime", "run_type": "iteration",
                  "cpu_time": median * 1000, "real_time": median * 1000, "time_unit": "ms"}
        pathlib.Path(args.json).write_text(json.dumps({"benchmarks": [figure]}))
    return 0 if median <= args.goal else 1


if __name__ == "__main__":
    sys.exit(main())
