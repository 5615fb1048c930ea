"""Firmware upload over the service link, and the raw file receiver."""

import json
import os
import unittest

from regsimlib.frames import with_checks
from regsimlib.service import fw_answer, s2_line
from tests.helpers import SimTestCase

ACK, NAK, FAILED = fw_answer(0x06), fw_answer(0x15), fw_answer(0x01)
HEADER = "VIT6D000002101"      # 14 characters: language 6D (chars 4-5), version 2.101
MOT_LINES = [
    "S2080123456F5E4D3C0C",
    "S20C00100000FF01FFABCDEF1211",
    "S2051000FF00EB",
]


def check_request(header=HEADER):
    return with_checks(b"\xe9\x03" + header.encode("ascii"))


def s2_frame(line):
    return with_checks(bytes.fromhex(line[2:-2]))


def date_frame(d, m, y, hh, mm, ss):
    return with_checks(bytes([0x54] + [int(str(v), 16) for v in (d, m, y, hh, mm, ss)]))


def fixed_checksum(line):
    body = bytes.fromhex(line[2:-2])
    return line[:-2] + f"{(~sum(body)) & 0xFF:02X}"


class FirmwareTest(SimTestCase):
    def upload(self, sim, lines=MOT_LINES):
        answers = [sim.feed(check_request())]
        for line in lines:
            answers.append(sim.feed(s2_frame(line)))
        answers.append(sim.feed(date_frame(31, 12, 26, 23, 59, 58)))
        return answers

    def received(self):
        with open(os.path.join(self.dir, "firmware-received.json")) as f:
            return json.load(f)

    def test_whole_upload(self):
        sim = self.sim(mode="service")
        self.assertEqual(self.upload(sim), [ACK] * 5)
        doc = self.received()
        self.assertEqual(doc["header"], HEADER)
        self.assertEqual(doc["records"], [fixed_checksum(l) for l in MOT_LINES])
        self.assertEqual((doc["date"], doc["complete"], doc["failed"]),
                         ("2026-12-31T23:59:58", True, False))

    def test_s2_line_checksum(self):
        # count 08, address 012345, data AABBCCDD: checksum is the ones' complement of the sum
        self.assertEqual(s2_line(bytes.fromhex("08012345AABBCCDD")), "S208012345AABBCCDD80")

    def test_pause_after_the_check_keeps_the_upload(self):
        # the program erases for a second before the first record
        sim = self.sim(mode="service")
        self.assertEqual(sim.feed(check_request()), ACK)
        self.clock.advance(1.2)
        sim.tick()
        self.assertEqual(sim.feed(s2_frame(MOT_LINES[0])), ACK)

    def test_refusals_and_repeats(self):
        cases = [
            ("other language", {"fw_language": "1A"}, [], [FAILED]),
            ("same language", {"fw_language": "6D"}, [], [ACK] * 5),
            ("two NAKs then ACK",
             {}, [{"kind": "status", "direction": "firmware", "record": 2, "status": "nak",
                   "times": 2}], [ACK, ACK, NAK]),
            ("refused at the check",
             {}, [{"kind": "status", "direction": "firmware", "record": "check",
                   "status": "upload_failed"}], [FAILED]),
        ]
        for what, options, faults, expected in cases:
            with self.subTest(what):
                sim = self.sim(mode="service", faults=faults, **options)
                answers = self.upload(sim)
                self.assertEqual(answers[:len(expected)], expected)

    def test_nak_then_same_frame_again(self):
        sim = self.sim(mode="service", faults=[{"kind": "status", "direction": "firmware",
                                                "record": 1, "status": "nak", "times": 2}])
        sim.feed(check_request())
        frame = s2_frame(MOT_LINES[0])
        self.assertEqual([sim.feed(frame) for _ in range(3)], [NAK, NAK, ACK])
        self.assertEqual(len(sim.core.lines), 1)

    def test_upload_failed_during_load(self):
        sim = self.sim(mode="service", faults=[{"kind": "status", "direction": "firmware",
                                                "record": 2, "status": "upload_failed"}])
        self.assertEqual(self.upload(sim), [ACK, ACK, FAILED, ACK, ACK])
        self.assertTrue(self.received()["failed"])

    def test_bad_check_bytes_of_a_frame(self):
        sim = self.sim(mode="service")
        sim.feed(check_request())
        frame = bytearray(s2_frame(MOT_LINES[0]))
        frame[-1] ^= 0x40
        self.assertEqual(sim.feed(bytes(frame)), NAK)
        bad_check = bytearray(check_request())
        bad_check[-1] ^= 1
        sim2 = self.sim(mode="service")
        self.assertEqual(sim2.feed(bytes(bad_check)), NAK)

    def test_new_check_request_restarts_the_upload(self):
        sim = self.sim(mode="service")
        sim.feed(check_request())
        sim.feed(s2_frame(MOT_LINES[0]))
        self.assertEqual(self.upload(sim, MOT_LINES[1:]), [ACK] * 4)
        self.assertEqual(len(self.received()["records"]), 2)

    def test_only_header(self):
        sim = self.sim(mode="service")
        self.assertEqual(self.upload(sim, []), [ACK, ACK])
        self.assertEqual(self.received()["records"], [])

    def test_answer_faults(self):
        cases = [("silence", b""), ("short", ACK[:1]), ("bad_check", ACK[:2] + bytes([0xFB]))]
        for kind, expected in cases:
            with self.subTest(kind=kind):
                sim = self.sim(mode="service", faults=[{"kind": kind, "direction": "firmware",
                                                        "record": "date"}])
                self.assertEqual(self.upload(sim)[-1], expected)


class RawReceiveTest(SimTestCase):
    def test_every_byte_written_unchanged(self):
        sim = self.sim(mode="raw")
        data = bytes(range(256)) * 5
        for i in range(0, len(data), 512):
            self.assertEqual(sim.feed(data[i:i + 512]), b"")
        sim.close()
        with open(os.path.join(self.dir, "raw-received.bin"), "rb") as f:
            self.assertEqual(f.read(), data)


if __name__ == "__main__":
    unittest.main()
