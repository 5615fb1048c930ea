"""Shared fixtures of the simulator's self-tests: a fake clock, a data folder, frame builders."""

from __future__ import annotations

import os
import shutil
import tempfile
import unittest

from regsimlib import EOF_FRAME, Simulator, with_checks
from regsimlib.frames import answer


class FakeClock:
    def __init__(self, t: float = 100.0):
        self.t = t

    def __call__(self) -> float:
        return self.t

    def advance(self, seconds: float) -> float:
        self.t += seconds
        return self.t


def request(cmd: int, irc: int, fb: int) -> bytes:
    return with_checks(bytes((cmd, irc, fb)))


def record(*parts: bytes) -> bytes:
    return b"".join(parts)


class SimTestCase(unittest.TestCase):
    """A temporary data folder and a simulator on a fake clock."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="regsim-test-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.clock = FakeClock()

    def write(self, name: str, text: str) -> str:
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="ascii") as f:
            f.write(text)
        return path

    def write_records(self, number: int, records: list[bytes]) -> None:
        self.write(f"{number:02d}.hex", "".join(r.hex().upper() + "\n" for r in records))

    def read_records(self, number: int) -> list[bytes]:
        with open(os.path.join(self.dir, f"{number:02d}.hex"), encoding="ascii") as f:
            return [bytes.fromhex(line) for line in f.read().split()]

    def sim(self, **kw) -> Simulator:
        kw.setdefault("clock", self.clock)
        s = Simulator(self.dir, **kw)
        self.addCleanup(s.close)
        return s

    @staticmethod
    def pc_read_file(sim: Simulator, drq: int, irc: int, fb: int, size: int,
                     stop_after=None) -> tuple[bytes, list[bytes]]:
        """Reads a file as the program does: answer, then records acknowledged until EOF.

        Returns the answer and the images; `stop_after(images)` true makes the
        PC answer EOF instead of the acknowledgement.
        """
        out = sim.feed(request(drq, irc, fb))
        first = out[:4]
        stream = out[4:]
        images: list[bytes] = []
        if first == EOF_FRAME:
            return first, images
        while True:
            if stream[:4] == EOF_FRAME:
                return first, images
            assert len(stream) == size, f"expected one record of {size} bytes, got {stream.hex()}"
            images.append(stream)
            if stop_after and stop_after(images):
                assert sim.feed(EOF_FRAME) == b""
                return first, images
            stream = sim.feed(answer(drq, 0x06))


def ack(cmd: int) -> bytes:
    return answer(cmd, 0x06)


def repeat(cmd: int) -> bytes:
    return answer(cmd, 0x15)
