"""Check bytes, file bytes and FFh doubling."""

import unittest

from regsimlib.frames import (EOF_FRAME, FFDoubling, checks_ok, decode_file_byte, file_byte,
                              negsum_check, spoil_checks, with_checks, xor_check)
from regsimlib.service import fw_answer


class CheckBytesTest(unittest.TestCase):
    def test_frames_of_the_protocol(self):
        cases = [
            # (what, bytes before the check bytes, XOR, negated sum)
            ("read request of file 85, own model, IRC 1", "D9 01 85", 0x5D, 0xA1),
            ("end of file", "FF FF", 0x00, 0x02),
            ("memory dump request", "D9 00 59", 0x80, 0xCE),
            ("acknowledge of a read record", "D9 06", 0xDF, 0x21),
            ("firmware S2 frame 08 012345 AABBCCDD", "08 01 23 45 AA BB CC DD", 0x6F, 0x81),
            ("firmware date 31.12.2026 23:59:58", "54 31 12 26 23 59 58", 0x73, 0x6F),
            ("no bytes", "", 0x00, 0x00),
        ]
        for what, body, x, n in cases:
            with self.subTest(what):
                data = bytes.fromhex(body)
                self.assertEqual(xor_check(data), x)
                self.assertEqual(negsum_check(data), n)
                frame = with_checks(data)
                self.assertEqual(frame, data + bytes((x, n)))
                self.assertTrue(checks_ok(frame))
                self.assertFalse(checks_ok(spoil_checks(frame)))

    def test_end_of_file_frame(self):
        self.assertEqual(EOF_FRAME, bytes.fromhex("FF FF 00 02"))

    def test_three_byte_firmware_answers(self):
        self.assertEqual(fw_answer(0x06), bytes.fromhex("06 06 FA"))
        self.assertEqual(fw_answer(0x15), bytes.fromhex("15 15 EB"))
        self.assertEqual(fw_answer(0x01), bytes.fromhex("01 01 FF"))

    def test_checks_of_damaged_frames(self):
        self.assertFalse(checks_ok(b"\x00"))
        self.assertFalse(checks_ok(bytes.fromhex("D9 01 85 5D A0")))
        self.assertFalse(checks_ok(bytes.fromhex("D9 01 85 5C A1")))


class FileByteTest(unittest.TestCase):
    def test_digits_read_as_nibbles(self):
        for number, fb in [(3, 0x03), (17, 0x17), (85, 0x85), (99, 0x99)]:
            with self.subTest(number=number):
                self.assertEqual(file_byte(number), fb)
                self.assertEqual(decode_file_byte(fb), number)

    def test_bytes_that_are_no_file_number(self):
        # reset requests (45h + k), the PLU send byte 61h is digit-coded 61 though
        for fb in (0x5A, 0x3F, 0xA0, 0xFF):
            self.assertIsNone(decode_file_byte(fb))


class FFDoublingTest(unittest.TestCase):
    def test_ports_that_double(self):
        self.assertEqual([p for p in (13999, 14000, 14005, 14009, 14010)
                          if FFDoubling.ports_doubled(p)], [14000, 14005, 14009])

    def test_encode_and_decode(self):
        c = FFDoubling(True)
        self.assertEqual(c.encode(bytes.fromhex("01 FF 02")), bytes.fromhex("01 FF FF 02"))
        self.assertEqual(c.decode(bytes.fromhex("FF FF 03")), bytes.fromhex("FF 03"))
        self.assertEqual(c.encode(EOF_FRAME), bytes.fromhex("FF FF FF FF 00 02"))

    def test_pair_split_between_reads(self):
        c = FFDoubling(True)
        self.assertEqual(c.decode(b"\x01\xff"), b"\x01\xff")
        self.assertEqual(c.decode(b"\xff\x02"), b"\x02")
        # The byte after FFh is dropped whatever it is, as the program does.
        self.assertEqual(c.decode(b"\xff\x07\x08"), b"\xff\x08")

    def test_disabled_passes_bytes_through(self):
        c = FFDoubling(False)
        self.assertEqual(c.encode(b"\xff"), b"\xff")
        self.assertEqual(c.decode(b"\xff\xff"), b"\xff\xff")


if __name__ == "__main__":
    unittest.main()
