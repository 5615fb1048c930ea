"""linkcli against the simulated register: read, save, send back, a refused model, bad
command lines. Usage: linkcli_test.py LINKCLI REGSIM_PY"""

import json
import os
import pty
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

LINKCLI = sys.argv[1] if len(sys.argv) > 1 else "linkcli"
REGSIM = sys.argv[2] if len(sys.argv) > 2 else "regsim.py"
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(REGSIM)), "example")


def records(path):
    with open(path, encoding="ascii") as f:
        return [line.split("#")[0].replace(" ", "").upper() for line in f if line.split("#")[0].strip()]


class LinkCliTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="linkcli-")
        cls.data = os.path.join(cls.dir, "ecr")
        shutil.copytree(EXAMPLE, cls.data)
        cls.sim = subprocess.Popen([sys.executable, REGSIM, "--data", cls.data, "--tcp", "0",
                                    "--exit-on-stdin-eof"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = cls.sim.stdout.readline()
        assert ready.startswith("READY"), ready
        port = ready.split("port=")[1].split()[0]
        cls.ini = os.path.join(cls.dir, "settings.ini")
        with open(cls.ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=sim\n"
                    f"Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort={port}\n"
                    "Conn1TimeOut=3000\nConn1TCPIPOnlineProdleva=0\n")

    @classmethod
    def tearDownClass(cls):
        cls.sim.stdin.close()
        assert cls.sim.wait(timeout=10) == 0
        shutil.rmtree(cls.dir, ignore_errors=True)

    def run_cli(self, *args):
        p = subprocess.run([LINKCLI, *args], capture_output=True, text=True, timeout=60,
                           env=dict(os.environ, VITM_PROGRAM_DIR=self.dir, HOME=self.dir,
                                    XDG_CONFIG_HOME=self.dir))
        return p.returncode, p.stdout, p.stderr

    def test_read_save_and_send_back(self):
        saved = os.path.join(self.dir, "read.zfd")
        rc, out, err = self.run_cli("--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "1,30",
                                    "--save", saved)
        self.assertEqual(rc, 0, out + err)
        self.assertIn("file 1: 3 rows", out)
        self.assertIn("file 30: 2 rows", out)
        self.assertIn("key position: OFF", out)
        self.assertTrue(os.path.getsize(saved) > 0)

        before = records(os.path.join(self.data, "01.hex"))
        os.remove(os.path.join(self.data, "01.hex"))
        rc, out, err = self.run_cli("--ini", self.ini, "--data", saved, "--send", "1")
        self.assertEqual(rc, 0, out + err)
        # The register holds again what was read from it (it stores the file once it has seen
        # the end frame, a moment after linkcli is gone).
        stored = os.path.join(self.data, "01.hex")
        deadline = time.monotonic() + 5
        while not os.path.exists(stored) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(records(stored), before)

    def test_error_text_and_count(self):
        # The register answers the enquiry with the 512T's code, which a 21T refuses.
        rc, out, _ = self.run_cli("--ini", self.ini, "--model", "ECR 21T", "--receive", "15")
        self.assertEqual(rc, 1)
        self.assertIn("#21:nesouhlasí model pokladny", out)
        rc, out, _ = self.run_cli("--ini", self.ini, "--model", "ECR 21T", "--receive", "15", "--english")
        self.assertIn("#21:incorrect model of ECR", out)

    def test_messages_follow_english_or_the_stored_language(self):
        # --english wins; without it the language the program stored (Ver2/Jazyk), Czech without one.
        conf = os.path.join(self.dir, "Ferrovant", "VIT-Manager.conf")
        for stored, english, wanted in (
                (None, False, "#21:nesouhlasí model pokladny"),
                (10000, False, "#21:incorrect model of ECR"),
                (15000, False, "#21:nesúhlasí model pokladnice"),
                (20000, False, "#21:Kassenmodell stimmt nicht überein"),
                (20000, True, "#21:incorrect model of ECR"),
                (None, True, "#21:incorrect model of ECR")):
            with self.subTest(stored=stored, english=english):
                if os.path.exists(conf):
                    os.remove(conf)
                if stored is not None:
                    os.makedirs(os.path.dirname(conf), exist_ok=True)
                    with open(conf, "w") as f:
                        f.write(f"[Ver2]\nJazyk={stored}\n")
                args = ["--ini", self.ini, "--model", "ECR 21T", "--receive", "15"] + (["--english"] if english else [])
                try:
                    rc, out, _ = self.run_cli(*args)
                finally:
                    if os.path.exists(conf):
                        os.remove(conf)
                self.assertEqual(rc, 1, out)
                self.assertIn(wanted, out)

    def test_probe(self):
        rc, out, err = self.run_cli("--ini", self.ini, "--model", "ECR 512T/512TF", "--probe")
        self.assertEqual(rc, 0, out + err)
        self.assertIn("model code: 11", out)
        self.assertIn("model matches: yes", out)

    def test_unusable_command_lines(self):
        # A wrong command line ends with 2 (the usage); a value or file that cannot be used with 126.
        for rc_wanted, args in (
                (2, ["--model", "ECR 512T/512TF", "--receive", "1"]),             # no --ini
                (2, ["--ini", self.ini, "--model", "ECR 512T/512TF"]),            # no action
                (2, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "1", "--probe"]),
                (2, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "1", "--plu-update"]),
                (2, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--probe", "--verbose"]),
                (126, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "x"]),
                (126, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--reset", "19"]),
                (126, ["--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "22"]),
                (126, ["--ini", os.path.join(self.dir, "none.ini"), "--model", "ECR 512T/512TF", "--probe"]),
                (126, ["--ini", self.ini, "--data", os.path.join(self.dir, "none.zfd"), "--probe"])):
            with self.subTest(args=args):
                rc, _, err = self.run_cli(*args)
                self.assertEqual(rc, rc_wanted, err)
                self.assertEqual(err.startswith("usage: linkcli"), rc_wanted == 2, err)

    def test_online_polls(self):
        def online(kind):
            return self.run_cli("--ini", self.ini, "--model", "ECR 512T/512TF", "--online", kind)

        rc, out, err = online("fin")
        self.assertEqual(rc, 0, out + err)
        self.assertIn("caption: On-line finanční zpráva\n", out)
        self.assertIn("Mnoz8Label: 2x\n", out)
        self.assertIn("interval: 20000\n", out)

        rc, out, err = online("journal")
        self.assertEqual(rc, 0, out + err)
        lines = [line for line in out.splitlines() if line.startswith("ZurnalListBox: ")]
        self.assertEqual(len(lines), 5, out)
        self.assertTrue(out.endswith("caption: On-line elektronický žurnál\nlast: 5\n"), out)
        rc, out, err = online("journal=3")
        self.assertEqual(rc, 0, out + err)
        self.assertEqual(len([l for l in out.splitlines() if l.startswith("ZurnalListBox: ")]), 2, out)
        rc, out, err = online("journal=9")  # no line 10: waiting
        self.assertEqual(rc, 0, out + err)
        self.assertIn("caption: Čekám na další část žurnálu...\n", out)

        rc, out, err = online("plu=11")  # the example register holds no PLU report
        self.assertEqual(rc, 0, out + err)
        self.assertIn("ErrorLabel: PLU 11 v pokladně neexistuje.\n", out)
        self.assertIn("DataGrid: 11\t???\t", out)

        rc, out, err = online("tables")
        self.assertEqual(rc, 0, out + err)
        self.assertRegex(out, "StolyGrid: Stůl č. 12\tObsluha: 1\tČástka: 125.50 Kč\n")

        rc, out, err = online("table=12")
        self.assertEqual(rc, 0, out + err)
        self.assertIn("PolGrid: 1.000\tPLU 11\t", out)
        self.assertRegex(out, "CastkaLabel: Částka: 125.50 Kč\n")

        self.assertEqual(online("plu=x")[0], 126)
        self.assertEqual(online("nothing")[0], 126)

    def test_a_transfer_without_a_connection_says_09_and_fails(self):
        ini = os.path.join(self.dir, "refused.ini")
        with open(ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=none\n"
                    "Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort=1\nConn1TimeOut=300\n")
        for action in (["--receive", "1"], ["--send", "1"], ["--reset", "1"]):
            rc, out, err = self.run_cli("--ini", ini, "--model", "ECR 512T/512TF", *action)
            self.assertNotEqual(rc, 0, action)
            self.assertIn("#09:", out, action)

    def test_online_poll_of_a_silent_register_fails(self):
        ini = os.path.join(self.dir, "dead.ini")
        with open(ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=none\n"
                    "Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort=1\nConn1TimeOut=300\n")
        rc, out, err = self.run_cli("--ini", ini, "--model", "ECR 512T/512TF", "--online", "fin")
        self.assertEqual(rc, 1, out + err)
        self.assertRegex(out, "caption: #\\d\\d:")
        self.assertIn("interval: 1000\n", out)


def s2_line(address, data):
    body = bytes((len(data) + 4, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF)) + data
    return "S2" + body.hex().upper() + "%02X" % (~sum(body) & 0xFF)


class LinkCliServiceTest(unittest.TestCase):
    """--firmware, --dump and --rawsend against the register in the matching mode, over TCP."""

    def start(self, *args):
        self.dir = tempfile.mkdtemp(prefix="linkcli-service-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.data = os.path.join(self.dir, "ecr")
        os.mkdir(self.data)
        sim = subprocess.Popen([sys.executable, REGSIM, "--data", self.data, "--tcp", "0",
                                "--exit-on-stdin-eof", *args],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.sim = sim
        ready = sim.stdout.readline()
        self.assertTrue(ready.startswith("READY"), ready)
        port = ready.split("port=")[1].split()[0]
        self.ini = os.path.join(self.dir, "settings.ini")
        with open(self.ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=sim\n"
                    f"Conn1TCPIP=1\nConn1TCPIPAddr=127.0.0.1\nConn1TCPIPPort={port}\n"
                    "Conn1TimeOut=3000\nConn1TCPIPOnlineProdleva=0\n")

    def stop(self):
        self.sim.stdin.close()
        self.assertEqual(self.sim.wait(timeout=10), 0)
        self.sim.stdout.close()

    def run_cli(self, *args):
        p = subprocess.run([LINKCLI, "--ini", self.ini, *args], capture_output=True, text=True, timeout=60,
                           env=dict(os.environ, VITM_PROGRAM_DIR=self.dir, HOME=self.dir,
                                    XDG_CONFIG_HOME=self.dir))
        return p.returncode, p.stdout, p.stderr

    def firmware_file(self, header="ZF-1A-707T3005", damage=False):
        lines = [header, "S00600004844521B"]
        lines += [s2_line(0x1000 + 16 * i, bytes(range(i, i + 16))) for i in range(6)]
        if damage:
            lines[4] = lines[4][:-2] + "00"
        lines.append("S804000000FB")
        path = os.path.join(self.dir, "new.mot")
        with open(path, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        return path, [line for line in lines if line.startswith("S2")]

    def test_firmware(self):
        self.start("--mode", "service", "--model", "ECR 707T/707TF")
        path, sent = self.firmware_file()
        rc, out, err = self.run_cli("--model", "ECR 707T/707TF", "--firmware", path)
        self.stop()
        self.assertEqual(rc, 0, out + err)
        self.assertIn("nový firmware verze 3.005, jazyková mutace: Česky", out)
        for state in ("Stav: Ověřuji systém", "Stav: Mažu FLASH Memory", "Stav: Nahrávám firmware",
                      "Stav: Hotovo", "ECR 707T/707TF. Nyní aktivuje"):
            self.assertIn(state, out)
        with open(os.path.join(self.data, "firmware-received.json")) as f:
            received = json.load(f)
        self.assertEqual(received["records"], sent)
        self.assertTrue(received["complete"])

    def test_firmware_refused_and_damaged(self):
        self.start("--mode", "service", "--fw-language", "2C")
        path, _ = self.firmware_file()
        rc, out, _ = self.run_cli("--model", "ECR 707T/707TF", "--firmware", path)
        self.assertEqual(rc, 1)
        self.assertIn("Tato verze není správná jazyková mutace", out)
        self.assertIn("Stav: Chyba", out)
        path, _ = self.firmware_file(damage=True)
        rc, out, _ = self.run_cli("--model", "ECR 707T/707TF", "--firmware", path)
        self.assertEqual(rc, 1)
        self.assertIn("není v požadovaném MOTORLA formátu", out)
        self.assertNotIn("Stav:", out)
        self.stop()

    def test_dump(self):
        self.start("--dump-size", "3000")
        out_file = os.path.join(self.dir, "ram.hex")
        rc, out, err = self.run_cli("--model", "ECR 512T/512TF", "--dump", out_file)
        self.stop()
        self.assertEqual(rc, 0, out + err)
        self.assertIn("bylo v pořádku dokončeno", out)
        with open(out_file, "rb") as f:
            self.assertEqual(f.read(), bytes(i % 256 for i in range(3000)))

    def test_rawsend(self):
        self.start("--mode", "raw")
        path = os.path.join(self.dir, "data.bin")
        content = bytes((i * 7) % 256 for i in range(1025))
        with open(path, "wb") as f:
            f.write(content)
        rc, out, err = self.run_cli("--model", "ECR 512T/512TF", "--rawsend", path)
        self.assertEqual(rc, 0, out + err)
        self.assertIn("Data uspesne odeslany.", out)
        received = os.path.join(self.data, "raw-received.bin")
        deadline = time.monotonic() + 5
        while os.path.getsize(received) < len(content) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.stop()
        with open(received, "rb") as f:
            self.assertEqual(f.read(), content)


class LinkCliModemTest(unittest.TestCase):
    """The register (behind its modem) goes away in the middle of a transfer."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="linkcli-modem-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.data = os.path.join(self.dir, "ecr")
        shutil.copytree(EXAMPLE, self.data)
        faults = os.path.join(self.dir, "faults.json")
        with open(faults, "w") as f:
            # The second record never comes: the program waits for it when the register dies.
            f.write('{"faults": [{"direction": "read", "file": 1, "record": 2, "kind": "silence"}]}')
        self.capture = os.path.join(self.dir, "capture.jsonl")
        self.link = os.path.join(self.dir, "com")
        self.sim = subprocess.Popen([sys.executable, REGSIM, "--data", self.data, "--pty", self.link,
                                     "--modem", "--faults", faults, "--capture", self.capture],
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.sim.stdout.close)
        self.addCleanup(self.sim.wait)
        self.addCleanup(self.sim.kill)
        ready = self.sim.stdout.readline()
        self.assertTrue(ready.startswith("READY"), ready)
        self.ini = os.path.join(self.dir, "settings.ini")
        with open(self.ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=modem\n"
                    "Conn1Modem=1\nConn1ModemNumber=0-602-123 456\nConn1Port=9\nConn1BaudRate=9600\n"
                    "Conn1TimeOut=2000\n")

    def captured(self, kind):
        try:
            with open(self.capture) as f:
                return any(f'"kind": "{kind}"' in line and '"dir": "tx"' in line for line in f)
        except OSError:
            return False

    def test_register_gone_mid_transfer(self):
        saved = os.path.join(self.dir, "read.zfd")
        cli = subprocess.Popen([LINKCLI, "--ini", self.ini, "--model", "ECR 512T/512TF", "--receive", "1",
                                "--save", saved],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=dict(os.environ, VITM_PROGRAM_DIR=self.dir, HOME=self.dir,
                                        XDG_CONFIG_HOME=self.dir, VITM_COM9=self.link))
        deadline = time.monotonic() + 30
        while not self.captured("record") and time.monotonic() < deadline and cli.poll() is None:
            time.sleep(0.02)
        self.assertTrue(self.captured("record"), "the transfer did not start")
        self.sim.kill()
        out, err = cli.communicate(timeout=60)
        self.assertEqual(cli.returncode, 1, out + err)  # one failed file, no abort
        self.assertIn("přestalo odpovídat", out)  # the device went away, in the user's words
        self.assertIn("finished: no", out)
        self.assertTrue(os.path.getsize(saved) > 0)
        # hung up all the same: terminating, then terminated
        self.assertEqual(err.splitlines()[-2:], ["modem: Ukončuje se spojení...", "modem: Modem odpojen."])


class LinkCliModemDeviceTest(unittest.TestCase):
    """A modem whose device cannot be opened: link error #09 with the cause, as for a serial
    register, not a bare "the modem did not connect"."""

    def test_a_modem_device_that_does_not_open_says_09_and_why(self):
        d = tempfile.mkdtemp(prefix="linkcli-modem-device-")
        self.addCleanup(shutil.rmtree, d, True)
        os.chmod(d, 0o777)
        ini = os.path.join(d, "settings.ini")
        with open(ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=modem\n"
                    "Conn1Modem=1\nConn1ModemNumber=0-602-123 456\nConn1Port=9\nConn1BaudRate=9600\n"
                    "Conn1TimeOut=500\n")
        os.chmod(ini, 0o644)
        missing = os.path.join(d, "gone")
        plain = os.path.join(d, "plain")
        open(plain, "w").close()
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        closed = os.ttyname(slave)
        os.chmod(closed, 0o600 if os.geteuid() == 0 else 0)
        user = "nobody" if os.geteuid() == 0 else pwd.getpwuid(os.geteuid()).pw_name
        for device, cause in ((missing, f"Zařízení {missing} (COM9) není připojeno."),
                              (plain, f"Zařízení {plain} (COM9) není sériový port"),
                              (closed, f"Uživatel {user} nesmí otevřít zařízení {closed} (COM9).")):
            command = [LINKCLI, "--ini", ini, "--model", "ECR 512T/512TF", "--receive", "1"]
            if device == closed and os.geteuid() == 0:
                # Root opens every device: the device belongs to root alone, the dial runs as nobody.
                command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
            p = subprocess.run(command, capture_output=True, text=True, timeout=60,
                               env=dict(os.environ, VITM_PROGRAM_DIR=d, HOME=d, XDG_CONFIG_HOME=d,
                                        VITM_COM9=device))
            self.assertEqual(p.returncode, 1, device + ": " + p.stdout + p.stderr)
            self.assertRegex(p.stdout, "#09:.*" + re.escape(cause), device + ": " + p.stdout + p.stderr)
            self.assertNotIn("the modem did not connect", p.stderr, device)


class SerialDevicePermissionTest(unittest.TestCase):
    """A serial device the user may not open: the transfer names the device, its COM number
    and the remedy on Debian. The COM number means a stable name under a folder standing in
    for /dev/serial/by-id, stored in the settings file; nothing in the environment maps it."""

    def test_permission_denied_names_the_device_and_the_remedy(self):
        d = tempfile.mkdtemp(prefix="linkcli-perm-")
        self.addCleanup(shutil.rmtree, d, True)
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        device = os.ttyname(slave)
        byid = os.path.join(d, "by-id")
        os.mkdir(byid)
        link = os.path.join(byid, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")
        os.symlink(device, link)
        os.mkdir(os.path.join(d, "Ferrovant"))
        with open(os.path.join(d, "Ferrovant", "VIT-Manager.conf"), "w") as f:
            f.write(f"[Ver2]\nSerialDeviceCOM4={link}\n")
        ini = os.path.join(d, "settings.ini")
        with open(ini, "w", newline="\r\n") as f:
            f.write("[General]\nIRC=0\n[Connection]\nCount=1\nCurrent=0\nConn1Name=usb\nConn1Port=4\n"
                    "Conn1BaudRate=9600\nConn1TimeOut=500\n")
        env = {k: v for k, v in os.environ.items() if not k.startswith("VITM_COM")}
        env.update(VITM_PROGRAM_DIR=d, HOME=d, XDG_CONFIG_HOME=d, VITM_SERIAL_BY_ID=byid)
        command = [LINKCLI, "--ini", ini, "--model", "ECR 512T/512TF", "--receive", "1"]
        if os.geteuid() == 0:
            # Root opens every device: the device belongs to root alone, the check runs as nobody.
            os.chmod(device, 0o600)
            os.chmod(d, 0o777)
            user = "nobody"
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        else:
            os.chmod(device, 0)
            user = pwd.getpwuid(os.geteuid()).pw_name
        p = subprocess.run(command, capture_output=True, text=True, timeout=60, env=env)
        self.assertNotEqual(p.returncode, 0, p.stdout + p.stderr)
        self.assertIn(f"Uživatel {user} nesmí otevřít zařízení {link} (COM4).", p.stdout, p.stdout + p.stderr)
        self.assertIn(f"(příkazem sudo adduser {user} ", p.stdout)
        self.assertIn("pak se odhlaste a znovu přihlaste.", p.stdout)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
