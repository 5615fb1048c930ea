"""The register's read and send state machines, resets, journal, online files, dump and idle drop."""

import os
import unittest

from regsimlib import EOF_FRAME, with_checks
from regsimlib.frames import answer, checks_ok
from tests.helpers import SimTestCase, ack, repeat, request

D9, D0, E9 = 0xD9, 0xD0, 0xE9


def dept(no: int, name: bytes) -> bytes:
    """A 35-byte department record (file 1 of the 512T) numbered `no`."""
    return no.to_bytes(2, "little") + name.ljust(18) + bytes(15)


class EnquiryTest(SimTestCase):
    def test_answers_by_personality(self):
        cases = [
            # (options, command, answer bytes b0 b1)
            ({}, E9, (11, 20)),
            ({"fiscal": True}, E9, (12, 60)),
            ({"model": "ECR 707T/707TF", "firmware": 7}, E9, (18, 7)),
            ({"model_code": 19, "firmware": 65}, E9, (19, 65)),
            ({"model": "KX-2736F"}, 0xE8, (2, 10)),
        ]
        for options, cmd, (b0, b1) in cases:
            with self.subTest(**{k: str(v) for k, v in options.items()}):
                sim = self.sim(**options)
                # file byte 01h: the identification probe of the search and link test
                self.assertEqual(sim.feed(request(cmd, 0, 0x01)), answer(b0, b1))

    def test_foreign_command_bytes_get_no_answer(self):
        cases = [
            ({"model": "KX-2736F"}, request(E9, 0, 0x01)),      # own-brand probe to MERIDAN
            ({}, request(0xE8, 0, 0x01)),                       # MERIDAN probe to own brand
            ({"fiscal": True}, request(D9, 0, 0x01)),           # non-fiscal read to fiscal
            ({}, request(0xD7, 0, 0x01)),                       # fiscal read to non-fiscal
            ({}, request(0xD3, 0, 0x01)),
        ]
        for options, frame in cases:
            with self.subTest(frame=frame.hex()):
                sim = self.sim(**options)
                self.assertEqual(sim.feed(frame), b"")
                self.assertEqual(sim.capture.frames("rx", "garbage")[-1]["hex"][:2],
                                 f"{frame[0]:02X}")

    def test_irc_net(self):
        sim = self.sim(irc=3)
        self.assertEqual(sim.feed(request(E9, 3, 0x15)), answer(11, 20))
        self.assertEqual(sim.feed(request(E9, 0, 0x15)), answer(11, 20))
        # no register 5 in the net
        self.assertEqual(sim.feed(request(E9, 5, 0x15)), answer(E9, 0x0D))


class ReadTest(SimTestCase):
    def test_file_read_record_by_record(self):
        recs = [dept(1, b"BREAD"), dept(2, b"MILK"), dept(3, b"\xff^")]
        self.write_records(1, recs)
        sim = self.sim()
        first, images = self.pc_read_file(sim, D9, 0, 0x01, 37)
        self.assertEqual(first, answer(D9, 0x20))     # key in OFF
        self.assertEqual(images, [with_checks(r) for r in recs])
        kinds = [(f["dir"], f["kind"]) for f in sim.capture.frames()]
        self.assertEqual(kinds, [("rx", "request"), ("tx", "answer"), ("tx", "record"),
                                 ("rx", "ack"), ("tx", "record"), ("rx", "ack"),
                                 ("tx", "record"), ("rx", "ack"), ("tx", "eof")])

    def test_repeat_request_sends_the_same_record(self):
        self.write_records(1, [dept(1, b"A"), dept(2, b"B")])
        sim = self.sim()
        out = sim.feed(request(D9, 0, 0x01))
        self.assertEqual(out[4:], with_checks(dept(1, b"A")))
        self.assertEqual(sim.feed(repeat(D9)), with_checks(dept(1, b"A")))
        self.assertEqual(sim.feed(ack(D9)), with_checks(dept(2, b"B")))

    def test_empty_and_missing_files_answer_end_of_file(self):
        self.write("02.hex", "# no departments groups\n\n")
        sim = self.sim()
        self.assertEqual(sim.feed(request(D9, 0, 0x02)), EOF_FRAME)
        self.assertEqual(sim.feed(request(D9, 0, 0x05)), EOF_FRAME)

    def test_file_the_model_lacks_is_not_ready(self):
        sim = self.sim()
        self.assertEqual(sim.feed(request(D9, 0, 0x21)), answer(D9, 0x21))   # OFF bits + bit 0
        self.assertEqual(sim.capture.events("unknown_file")[0]["file"], 21)

    def test_pc_ends_the_file_early(self):
        self.write_records(1, [dept(i, b"X") for i in range(1, 6)])
        sim = self.sim()
        _, images = self.pc_read_file(sim, D9, 0, 0x01, 37, stop_after=lambda im: len(im) == 2)
        self.assertEqual(len(images), 2)
        self.assertEqual(sim.core.state, "idle")
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))

    def test_key_position_bits(self):
        cases = [("ECR 512T/512TF", "OFF", 0x20), ("ECR 512T/512TF", "R", 0x10),
                 ("ECR 512T/512TF", "xt", 0x08), ("ECR 21T", "OFF", 0x10),
                 ("ECR 21T", "REG", 0x08), ("ECR 512T/512TF", "0x80", 0x80)]
        self.write_records(85, [bytes(47)])
        for model, key, bits in cases:
            with self.subTest(model=model, key=key):
                sim = self.sim(model=model, key_position=key)
                self.assertEqual(sim.feed(request(D9, 0, 0x85))[:4], answer(D9, bits))

    def test_irc_net_ends_plu_and_report_files_with_the_30h_record(self):
        plu = [bytes(45), bytes([1]) + bytes(44)]
        self.write_records(3, plu)
        self.write_records(1, [dept(1, b"A")])
        sim = self.sim(irc=2)
        _, images = self.pc_read_file(sim, D9, 2, 0x03, 47)
        self.assertEqual(images, [with_checks(r) for r in plu] + [with_checks(b"\x30" * 45)])
        _, images = self.pc_read_file(sim, D9, 2, 0x01, 37)
        self.assertEqual(len(images), 1)

    def test_record_of_wrong_length_is_served_with_a_warning(self):
        warnings = []
        self.write("01.hex", "0100AABB\n")
        sim = self.sim(warn=warnings.append)
        out = sim.feed(request(D9, 0, 0x01))
        self.assertEqual(out[4:], with_checks(bytes.fromhex("0100AABB")))
        self.assertIn("file 1, record 1: 4 bytes", warnings[0])

    def test_damaged_data_file_is_not_ready_and_named(self):
        warnings = []
        self.write("01.hex", "0100\n01G0\n")
        sim = self.sim(warn=warnings.append)
        self.assertEqual(sim.feed(request(D9, 0, 0x01)), answer(D9, 0x21))
        self.assertRegex(warnings[0], r"line 2 of .*01.hex is damaged")


class JournalTest(SimTestCase):
    def test_88_newest_first_with_running_line_numbers(self):
        self.write("journal.hex", "01AA\n02BB\n# comment\n03CC\n")
        sim = self.sim()
        _, images = self.pc_read_file(sim, D9, 0, 0x88, 26)
        lines = [(int.from_bytes(im[22:24], "little"), im[2:4].hex().upper()) for im in images]
        self.assertEqual(lines, [(3, "03CC"), (2, "02BB"), (1, "01AA")])
        self.assertTrue(all(im[4:22] == bytes(18) for im in images))
        _, images = self.pc_read_file(sim, D9, 0, 0x87, 26)
        self.assertEqual([int.from_bytes(im[22:24], "little") for im in images], [1, 2, 3])

    def test_line_number_limit_stops_the_read(self):
        # The program answers EOF once the last stored line is at or below its limit.
        self.write("journal.hex", "500: 01\n02\n03\n04\n")
        sim = self.sim()
        _, images = self.pc_read_file(
            sim, D9, 0, 0x88, 26,
            stop_after=lambda im: int.from_bytes(im[-1][22:24], "little") <= 502)
        self.assertEqual([int.from_bytes(im[22:24], "little") for im in images], [503, 502])

    def test_lines_added_between_polls_are_served(self):
        self.write("journal.hex", "01\n")
        sim = self.sim()
        self.assertEqual(len(self.pc_read_file(sim, D9, 0, 0x88, 26)[1]), 1)
        with open(os.path.join(self.dir, "journal.hex"), "a") as f:
            f.write("02\n")
        self.assertEqual(len(self.pc_read_file(sim, D9, 0, 0x88, 26)[1]), 2)


class SendTest(SimTestCase):
    def send_file(self, sim, dtx, fb, images, irc=0):
        answers = [sim.feed(request(dtx, irc, fb))]
        for im in images:
            answers.append(sim.feed(im))
        answers.append(sim.feed(EOF_FRAME))
        return answers

    def test_records_acknowledged_and_stored_by_number(self):
        self.write_records(1, [dept(1, b"OLD1"), dept(2, b"OLD2"), dept(4, b"OLD4")])
        sim = self.sim()
        answers = self.send_file(sim, D0, 0x01, [with_checks(dept(2, b"NEW2")),
                                                 with_checks(dept(3, b"NEW3"))])
        self.assertEqual(answers, [answer(D0, 0x20), ack(D0), ack(D0), b""])
        self.assertEqual(self.read_records(1), [dept(1, b"OLD1"), dept(2, b"NEW2"),
                                                dept(3, b"NEW3"), dept(4, b"OLD4")])
        self.assertEqual(sim.capture.events("stored")[0]["records"], 2)

    def test_record_with_bad_check_bytes_is_asked_again(self):
        sim = self.sim()
        good = with_checks(dept(1, b"A"))
        bad = good[:-1] + bytes([good[-1] ^ 1])
        answers = self.send_file(sim, D0, 0x01, [bad, good])
        self.assertEqual(answers, [answer(D0, 0x20), repeat(D0), ack(D0), b""])
        self.assertEqual(self.read_records(1), [dept(1, b"A")])

    def test_fiscal_and_meridan_send_codes(self):
        cases = [({"fiscal": True}, 0xD3), ({"model": "KX-2736F"}, 0xD2)]
        for options, dtx in cases:
            with self.subTest(dtx=hex(dtx)):
                sim = self.sim(**options)
                size = sim.model.record_size(30)
                rec = (1).to_bytes(2, "little") + bytes(size - 4)
                answers = self.send_file(sim, dtx, 0x30, [with_checks(rec)])
                self.assertEqual(answers[1], ack(dtx))

    def test_plu_file_bytes(self):
        sim = self.sim()
        plu = [(i).to_bytes(2, "little") + bytes(43) for i in (1, 2)]
        self.send_file(sim, D0, 0x61, [with_checks(plu[0])])
        self.send_file(sim, D0, 0x03, [with_checks(plu[1])])
        self.assertEqual(self.read_records(3), plu)
        self.assertEqual([e.get("mode") for e in sim.capture.events("stored")], ["full", "update"])

    def test_resets_answer_end_of_file_and_are_logged(self):
        self.write("journal.hex", "01\n")
        self.write_records(70, [bytes(47)])
        sim = self.sim(apply_resets=True)
        self.assertEqual(sim.feed(request(D0, 0, 0x45 + 17)), EOF_FRAME)
        self.assertEqual(sim.feed(request(D0, 0, 0x45 + 3)), EOF_FRAME)
        self.assertEqual(sim.feed(request(D0, 0, 0x45 + 0)), EOF_FRAME)
        with open(os.path.join(self.dir, "resets.log")) as f:
            self.assertEqual(f.read(), "reset 17\nreset 3\nreset 0\n")
        self.assertEqual(self.read_records(70), [])
        self.assertEqual(sim.feed(request(D9, 0, 0x88)), EOF_FRAME)

    def test_resets_leave_data_unless_asked(self):
        self.write_records(70, [bytes(47)])
        sim = self.sim()
        sim.feed(request(D0, 0, 0x45 + 3))
        self.assertEqual(len(self.read_records(70)), 1)

    def test_send_to_file_the_model_lacks_is_not_ready(self):
        sim = self.sim()
        self.assertEqual(sim.feed(request(D0, 0, 0x64)), answer(D0, 0x21))


class OnlineTest(SimTestCase):
    def request67(self, sim, plu: int, table: int):
        rec = (1).to_bytes(2, "little") + bytes.fromhex(f"{plu:014d}") + bytes.fromhex(f"{table:04d}")
        self.assertEqual(sim.feed(request(D0, 0, 0x67)), answer(D0, 0x20))
        self.assertEqual(sim.feed(with_checks(rec)), ack(D0))
        sim.feed(EOF_FRAME)

    def test_plu_report_of_the_requested_plu(self):
        def r90(plu, value):
            body = bytearray(47)
            body[13:20] = bytes.fromhex(f"{plu:014d}")
            body[2] = value
            return bytes(body)
        self.write_records(90, [r90(11, 1), r90(8594000000012, 2)])
        sim = self.sim()
        self.request67(sim, 8594000000012, 0)
        _, images = self.pc_read_file(sim, D9, 0, 0x90, 49)
        self.assertEqual(images, [with_checks(r90(8594000000012, 2))])
        self.request67(sim, 77, 0)
        _, images = self.pc_read_file(sim, D9, 0, 0x90, 49)
        body = images[0][:-2]
        self.assertEqual(body[13:20].hex(), "00000000000077")
        self.assertEqual(body[2:13], b"\xff" * 11)
        self.assertEqual(body[20:], b"\xff" * 27)

    def test_items_of_the_requested_table(self):
        item = lambda n: n.to_bytes(2, "little") + bytes(19)
        self.write_records(91, [item(9)])
        self.write("91-12.hex", item(1).hex() + "\n" + item(2).hex() + "\n")
        self.write_records(89, [(12).to_bytes(2, "little") + bytes(8)])
        sim = self.sim()
        self.assertEqual(len(self.pc_read_file(sim, D9, 0, 0x89, 12)[1]), 1)
        self.request67(sim, 0, 12)
        self.assertEqual(self.pc_read_file(sim, D9, 0, 0x91, 23)[1],
                         [with_checks(item(1)), with_checks(item(2))])
        self.request67(sim, 0, 5)
        self.assertEqual(self.pc_read_file(sim, D9, 0, 0x91, 23)[1], [with_checks(item(9))])


class DumpTest(SimTestCase):
    def test_generated_and_file_images(self):
        sim = self.sim(dump_size=300, fiscal=True)   # D9 00 59 whatever the brand codes
        out = sim.feed(request(D9, 0, 0x59))
        self.assertEqual(out[:4], answer(D9, 0x06))
        self.assertEqual(out[4:], bytes(i & 0xFF for i in range(300)))
        with open(os.path.join(self.dir, "memory.bin"), "wb") as f:
            f.write(b"\xff\x00RAM")
        self.assertEqual(sim.feed(request(D9, 0, 0x59))[4:], b"\xff\x00RAM")


class IdleDropTest(SimTestCase):
    def test_partial_request_forgotten_after_300_ms(self):
        sim = self.sim()
        sim.feed(request(E9, 0, 0x01)[:3])
        self.clock.advance(0.31)
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))
        self.assertEqual(sim.capture.frames("rx", "partial")[0]["hex"], "E9 00 01")

    def test_slower_bytes_stay_one_frame(self):
        sim = self.sim()
        frame = request(E9, 0, 0x01)
        out = b""
        for b in frame:
            self.clock.advance(0.29)
            out += sim.feed(bytes([b]))
        self.assertEqual(out, answer(11, 20))

    def test_deadline_and_tick(self):
        self.write_records(1, [dept(1, b"A"), dept(2, b"B")])
        sim = self.sim()
        self.assertIsNone(sim.deadline())
        sim.feed(request(D9, 0, 0x01))
        self.assertAlmostEqual(sim.deadline(), self.clock.t + 0.3)
        self.clock.advance(0.3)
        sim.tick()
        self.assertEqual(sim.core.state, "idle")
        self.assertIsNone(sim.deadline())
        # the late acknowledgement is not taken for one: no record follows
        self.assertEqual(sim.feed(ack(D9)), b"")

    def test_broken_send_keeps_acknowledged_records(self):
        sim = self.sim()
        sim.feed(request(D0, 0, 0x01))
        sim.feed(with_checks(dept(1, b"A")))
        sim.feed(with_checks(dept(2, b"B"))[:10])
        self.clock.advance(0.5)
        sim.tick()
        self.assertEqual(self.read_records(1), [dept(1, b"A")])
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))

    def test_garbage_before_a_request_is_skipped(self):
        sim = self.sim()
        out = sim.feed(b"\x00\x13\xd9\x01" + request(E9, 0, 0x01))
        self.assertEqual(out, answer(11, 20))
        self.assertEqual(sim.capture.frames("rx", "garbage")[0]["hex"], "00 13 D9 01")

    def test_new_request_while_waiting_for_an_acknowledgement(self):
        self.write_records(1, [dept(1, b"A"), dept(2, b"B")])
        sim = self.sim()
        sim.feed(request(D9, 0, 0x01))
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))


class ChecksOfAnswersTest(SimTestCase):
    def test_every_frame_sent_carries_valid_check_bytes(self):
        self.write_records(1, [dept(i, b"N") for i in range(1, 4)])
        sim = self.sim()
        self.pc_read_file(sim, D9, 0, 0x01, 37)
        for f in sim.capture.frames("tx"):
            self.assertTrue(checks_ok(bytes.fromhex(f["hex"])), f)


class ExampleFolderTest(SimTestCase):
    def test_example_data_fits_the_default_model(self):
        import shutil
        example = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                               "example")
        for name in os.listdir(example):
            shutil.copy(os.path.join(example, name), self.dir)
        warnings = []
        sim = self.sim(warn=warnings.append)
        for number in (1, 30, 85, 87, 88, 89):
            with self.subTest(file=number):
                size = sim.model.record_size(number)
                _, images = self.pc_read_file(sim, D9, 0, int(str(number), 16), size)
                self.assertTrue(images)
        self.assertEqual(warnings, [])


if __name__ == "__main__":
    unittest.main()
