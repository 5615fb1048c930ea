#!/usr/bin/python3
"""Reads the names of the settings window's combo boxes the way a screen reader does: over AT-SPI.

Starts its own X display, session bus and accessibility bus, runs the program in English with a
fresh settings folder, opens the settings window and checks that each combo box is named by its
label (or its name from the language table), not by the item chosen in it, and that the chosen
item is its text.

Usage: atspi_names_test.py PATH/TO/vit-manager
Exits 0 when the names are right, 1 when one is wrong, 77 when AT-SPI cannot be started here. A
display or bus that does not come up gets one more run in a fresh process.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Combo boxes of the settings window: their place among its combo boxes, the name a screen reader
# must speak (from the language table, or the text of the label written for the box), an item of
# the box it must not be named after, and the item chosen on a first start (None: any of its items),
# which a screen reader reads as the box's text.
CASES = [
    (0, "Language", "english", "english"),
    (1, "Baud rate: ", "9600", None),
    (3, "Parity:", "none", None),
]


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


class SetupTimedOut(Exception):
    """The display, a bus or the program's place on the accessibility bus did not come up."""


# On a machine busy with other tests the display or the accessibility registry now and then does
# not come up at all. Such a run is started once more in a fresh process (the AT-SPI library keeps
# its first bus for the life of the process); a second such run, or any wrong name, fails.
RETRY_MARK = "VITM_ATSPI_SECOND_RUN"


def wait_for(what, probe, seconds=15.0, setup=False):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.25)
    if setup:
        raise SetupTimedOut(what)
    fail("timed out waiting for " + what)


class Session:
    """The display, the buses and the program; everything is ended on exit."""

    def __init__(self, program):
        self.program = program
        self.root = tempfile.mkdtemp(prefix="atspi-names-")
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM")}
        self.env.update(HOME=self.root, XDG_RUNTIME_DIR=self.root,
                        XDG_CONFIG_HOME=os.path.join(self.root, "config"))

    def start(self, argv, **kw):
        process = subprocess.Popen(argv, env=self.env, start_new_session=True, **kw)
        self.processes.append(process)
        return process

    def __enter__(self):
        try:
            return self.begin()
        except BaseException:
            self.__exit__()
            raise

    def begin(self):
        for tool in ("Xvfb", "dbus-daemon", "dbus-send", "xdotool", "/usr/libexec/at-spi-bus-launcher"):
            if shutil.which(tool) is None:
                skip(tool + " is not installed")
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = os.read(read_end, 64).decode().strip()
        os.close(read_end)
        if not display:
            skip("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        # Xvfb names its display once its socket is made, which on a busy machine can be before it
        # answers; the accessibility bus and the registry read the display once, at their start,
        # and a registry that found none left the program unseen for the whole run.
        wait_for("the X display", lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env,
                                                          capture_output=True).returncode == 0, 30, setup=True)
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            skip("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stderr=subprocess.DEVNULL)
        os.environ.update(self.env)
        return self

    def run_program(self):
        config = os.path.join(self.root, "config", "Ferrovant")
        os.makedirs(config)
        with open(os.path.join(config, "VIT-Manager.conf"), "w") as f:
            f.write("[Ver2]\nJazyk=10000\n")  # English
        env = dict(self.env, VITM_PROGRAM_DIR=os.path.join(self.root, "program"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([self.program], env=env, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        # The accessibility bus and its registry leave the launcher's group; they are known by
        # the folder this run made.
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if self.root.encode() in f.read():
                        os.kill(int(pid), signal.SIGKILL)
            except (OSError, ProcessLookupError):
                pass
        shutil.rmtree(self.root, ignore_errors=True)
        return False


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
    except (ImportError, ValueError):
        skip("python3-gi with gir1.2-atspi-2.0 is not installed")

    try:
        return run(Atspi)
    except SetupTimedOut as timed_out:
        if os.environ.get(RETRY_MARK):
            fail("timed out waiting for %s, twice" % timed_out)
        print("timed out waiting for %s; once more in a fresh process" % timed_out, flush=True)
        os.environ[RETRY_MARK] = "1"
        os.execv(sys.executable, [sys.executable] + sys.argv)


def run(Atspi):
    with Session(os.path.abspath(sys.argv[1])) as session:
        if Atspi.init() not in (0, 1):
            skip("AT-SPI did not start")

        def children(node):
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    yield child

        def find_all(node, role, depth=0):
            if depth > 40:
                return
            if node.get_role_name() == role:
                yield node
            for child in children(node):
                yield from find_all(child, role, depth + 1)

        def program():
            for app in children(Atspi.get_desktop(0)):
                if "vit-manager" in (app.get_name() or "").lower():
                    return app
            return None

        def accessibility_bus_up():
            # The program asks the session bus for the accessibility bus once, at its start: a
            # launcher still starting on a busy machine would leave it unseen for the whole run.
            ask = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                 env=session.env, capture_output=True, timeout=10)
            return ask.returncode == 0

        wait_for("the accessibility bus", accessibility_bus_up, 30, setup=True)
        session.run_program()
        app = wait_for("the program on the accessibility bus", program, 60, setup=True)
        # A first start greets with the start dialog; Escape closes it.
        wait_for("the start dialog", lambda: next(find_all(app, "dialog"), None))
        subprocess.run(["xdotool", "key", "Escape"], env=session.env, check=True)
        wait_for("the start dialog to close", lambda: next(find_all(app, "dialog"), None) is None)
        button = wait_for("the Settings button", lambda: next(
            (b for b in find_all(app, "push button") if b.get_name() == "Settings"), None))
        box = button.get_extents(Atspi.CoordType.SCREEN)
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], env=session.env, check=True)
        dialog = wait_for("the settings window", lambda: next(
            (d for d in find_all(app, "dialog") if d.get_name() == "Program settings"), None))

        combos = list(find_all(dialog, "combo box"))
        if len(combos) <= max(case[0] for case in CASES):
            fail("the settings window shows only %d combo boxes" % len(combos))
        errors = []
        names = [combo.get_name() for combo in combos]
        for place, name, item, chosen in CASES:
            combo = combos[place]
            items = [entry.get_name() for lst in children(combo) for entry in children(lst)]
            if item not in items:
                errors.append("combo box %d: no item %r among %r" % (place, item, items))
            if combo.get_name() != name:
                errors.append("combo box %d named %r, expected %r" % (place, combo.get_name(), name))
            if combo.get_name() in items:
                errors.append("combo box %d is named after its item %r" % (place, combo.get_name()))
            text = Atspi.Text.get_text(combo, 0, -1) if "Text" in combo.get_interfaces() else None
            if text != chosen if chosen is not None else text not in items:
                errors.append("combo box %d reads %r as its text, expected %r" % (place, text, chosen or items))
        print("combo boxes of the settings window over AT-SPI: %r" % names)
        if errors:
            fail("; ".join(errors))
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
