"""The command line over a real loopback TCP socket and a real pseudo-terminal."""

import json
import os
import select
import signal
import socket
import subprocess
import sys
import time
import tty
import unittest

from regsimlib import EOF_FRAME, with_checks
from regsimlib.frames import answer
from regsimlib.transport import Pacing
from tests.helpers import SimTestCase, ack, request

REGSIM = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "regsim.py")
D9, D0, E9 = 0xD9, 0xD0, 0xE9


def recv_exactly(read, n: int, timeout: float = 3.0) -> bytes:
    data = b""
    end = time.monotonic() + timeout
    while len(data) < n and time.monotonic() < end:
        chunk = read(n - len(data), end - time.monotonic())
        if chunk:
            data += chunk
    return data


class CliTestCase(SimTestCase):
    def start(self, *args):
        proc = subprocess.Popen([sys.executable, REGSIM, "--data", self.dir, *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.stop, proc)
        ready, _, _ = select.select([proc.stdout], [], [], 10)
        self.assertTrue(ready, "no READY line")
        line = proc.stdout.readline().decode().split()
        self.assertEqual(line[0], "READY", proc.stderr.read().decode() if proc.poll() else line)
        return proc, dict(item.split("=", 1) for item in line[2:])

    def stop(self, proc):
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                self.assertEqual(proc.wait(5), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
        proc.stdout.close()
        proc.stderr.close()


class TcpTest(CliTestCase):
    def connect(self, info):
        self.assertEqual(info["host"], "127.0.0.1")
        s = socket.create_connection(("127.0.0.1", int(info["port"])), timeout=3)
        self.addCleanup(s.close)

        def read(n, timeout):
            s.settimeout(max(timeout, 0.01))
            try:
                return s.recv(n)
            except socket.timeout:
                return b""
        return s, read

    def test_connections_one_after_another_with_capture(self):
        capture = os.path.join(self.dir, "capture.jsonl")
        proc, info = self.start("--tcp", "0", "--capture", capture)
        for _ in range(2):
            s, read = self.connect(info)
            s.sendall(request(E9, 0, 0x01))
            self.assertEqual(recv_exactly(read, 4), answer(11, 20))
            s.close()
        self.stop(proc)
        with open(capture) as f:
            lines = [json.loads(line) for line in f]
        frames = [(r["dir"], r["kind"], r["hex"]) for r in lines if "dir" in r]
        self.assertEqual(frames, [("rx", "request", "E9 00 01 E8 16"), ("tx", "answer", "0B 14 1F E1")] * 2)
        self.assertEqual([r["event"] for r in lines if "event" in r],
                         ["start", "connect", "disconnect", "connect", "disconnect", "stop"])
        self.assertTrue(all(isinstance(r["t"], float) or r["t"] == 0 for r in lines))

    def test_ff_doubled_both_ways(self):
        rec = (1).to_bytes(2, "little") + b"\xff" * 18 + bytes(15)
        self.write_records(1, [rec])
        proc, info = self.start("--tcp", "0", "--ff-doubling", "on")
        s, read = self.connect(info)
        s.sendall(request(D9, 0, 0x01))
        wire = with_checks(rec).replace(b"\xff", b"\xff\xff")
        self.assertEqual(recv_exactly(read, 4 + len(wire)), answer(D9, 0x20) + wire)
        s.sendall(ack(D9))
        self.assertEqual(recv_exactly(read, 6), b"\xff\xff\xff\xff\x00\x02")
        # a send with doubled bytes is stored undoubled
        rec2 = (2).to_bytes(2, "little") + b"\xff" * 18 + bytes(15)
        s.sendall(request(D0, 0, 0x01))
        self.assertEqual(recv_exactly(read, 4), answer(D0, 0x20))
        s.sendall(with_checks(rec2).replace(b"\xff", b"\xff\xff"))
        self.assertEqual(recv_exactly(read, 4), ack(D0))
        s.sendall(EOF_FRAME.replace(b"\xff", b"\xff\xff"))
        s.close()
        self.stop(proc)
        self.assertEqual(self.read_records(1), [rec, rec2])

    def test_ff_copy_late_and_frames_in_pieces(self):
        rec = (1).to_bytes(2, "little") + b"\xff\x01" + bytes(31)
        self.write_records(1, [rec])
        proc, info = self.start("--tcp", "0", "--ff-doubling", "on", "--ff-copy-delay", "150")
        s, read = self.connect(info)
        s.sendall(request(D9, 0, 0x01))
        wire = answer(D9, 0x20) + with_checks(rec).replace(b"\xff", b"\xff\xff")
        cut = wire.index(b"\xff") + 1
        got = recv_exactly(read, cut)
        self.assertEqual(got, wire[:cut])
        start = time.monotonic()
        # the copy is not there yet
        self.assertEqual(recv_exactly(read, 1, timeout=0.08), b"")
        self.assertEqual(recv_exactly(read, len(wire) - cut), wire[cut:])
        self.assertGreaterEqual(time.monotonic() - start, 0.12)
        s.close()
        self.stop(proc)

    def test_pacing_cuts_a_frame(self):
        cases = [
            (Pacing(), b"\x01\xff\x02", True, [(0.0, b"\x01\xff\xff\x02")]),
            (Pacing(0.1), b"\x01\xff\x02", True, [(0.0, b"\x01\xff"), (0.1, b"\xff\x02")]),
            (Pacing(0.1), b"\x01\xff\x02", False, [(0.0, b"\x01\xff\x02")]),
            (Pacing(0.1), b"\xff\xff", True,
             [(0.0, b"\xff"), (0.1, b"\xff\xff"), (0.1, b"\xff")]),
            (Pacing(0, 2, 0.05), b"\x01\x02\x03\x04\x05", False,
             [(0.0, b"\x01\x02"), (0.05, b"\x03\x04"), (0.05, b"\x05")]),
        ]
        for pacing, data, doubled, expected in cases:
            with self.subTest(data=data, doubled=doubled):
                self.assertEqual(pacing.pieces(data, doubled), expected)

    def test_stops_when_its_stdin_closes(self):
        proc = subprocess.Popen([sys.executable, REGSIM, "--data", self.dir, "--tcp", "0",
                                 "--exit-on-stdin-eof"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.stop, proc)
        self.assertTrue(proc.stdout.readline().startswith(b"READY tcp"))
        proc.stdin.close()
        self.assertEqual(proc.wait(5), 0)

    def test_silence_of_300_ms_forgets_a_broken_frame(self):
        proc, info = self.start("--tcp", "0")
        s, read = self.connect(info)
        s.sendall(request(E9, 0, 0x01)[:3])
        time.sleep(0.4)
        s.sendall(request(E9, 0, 0x01))
        self.assertEqual(recv_exactly(read, 4), answer(11, 20))
        self.assertEqual(recv_exactly(read, 1, timeout=0.2), b"")


class PtyTest(CliTestCase):
    def open_link(self, link):
        fd = os.open(link, os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, fd)
        tty.setraw(fd)

        def read(n, timeout):
            r, _, _ = select.select([fd], [], [], max(timeout, 0))
            return os.read(fd, n) if r else b""
        return fd, read

    def test_register_on_a_pseudo_terminal(self):
        link = os.path.join(self.dir, "com1")
        proc, info = self.start("--pty", link, "--model", "ECR 707T/707TF", "--fiscal")
        self.assertEqual(info["link"], link)
        self.assertEqual(os.readlink(link), info["device"])
        fd, read = self.open_link(link)
        os.write(fd, request(E9, 0, 0x15))
        self.assertEqual(recv_exactly(read, 4), answer(19, 60))
        self.stop(proc)
        self.assertFalse(os.path.lexists(link))

    def test_modem_on_a_pseudo_terminal(self):
        link = os.path.join(self.dir, "com2")
        proc, info = self.start("--pty", link, "--modem")
        fd, read = self.open_link(link)
        os.write(fd, b"AT\r")
        self.assertEqual(recv_exactly(read, 9), b"AT\r\r\nOK\r\n")
        os.write(fd, b"ATX3DT42\r")
        expected = b"ATX3DT42\r\r\nCONNECT 9600\r\n"
        self.assertEqual(recv_exactly(read, len(expected)), expected)
        os.write(fd, request(E9, 0, 0x01))
        self.assertEqual(recv_exactly(read, 4), answer(11, 20))


class CommandLineErrorTest(SimTestCase):
    def run_cli(self, *args):
        return subprocess.run([sys.executable, REGSIM, *args], capture_output=True, text=True,
                              timeout=10)

    def test_errors_exit_with_a_message(self):
        cases = [
            (["--data", self.dir, "--tcp", "0", "--model", "ECR 1"], "model 'ECR 1' is not in"),
            (["--data", "/nonexistent/regsim", "--tcp", "0"], "does not exist"),
            (["--data", self.dir, "--tcp", "0", "--key-position", "UP"], "key position 'UP'"),
            (["--data", self.dir], "one of --tcp or --pty"),
            (["--tcp", "0"], "--data is required"),
        ]
        for args, message in cases:
            with self.subTest(message):
                result = self.run_cli(*args)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)

    def test_list_models(self):
        result = self.run_cli("--list-models")
        self.assertEqual(result.returncode, 0)
        self.assertIn("ECR 512T/512TF\n", result.stdout)
        self.assertIn("KX-2736F\n", result.stdout)


if __name__ == "__main__":
    unittest.main()
