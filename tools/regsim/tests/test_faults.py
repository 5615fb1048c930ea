"""The fault script: parsing, matching, and each kind of fault in each exchange."""

import json
import os
import unittest

from regsimlib import EOF_FRAME, with_checks
from regsimlib.faults import FaultError, FaultScript
from regsimlib.frames import answer, checks_ok
from tests.helpers import SimTestCase, ack, repeat, request

D9, D0, E9 = 0xD9, 0xD0, 0xE9


def dept(no: int) -> bytes:
    return no.to_bytes(2, "little") + b"DEPT".ljust(18) + bytes(15)


class ScriptTest(unittest.TestCase):
    def test_bad_scripts_are_refused_with_the_entry(self):
        cases = [
            ([{"kind": "explode"}], "fault 1: kind 'explode'"),
            ([{"kind": "silence", "record": 1}, {"kind": "status", "record": 1}],
             "fault 2: kind 'status' needs 'status'"),
            ([{"kind": "status", "status": "sleepy"}], "unknown status 'sleepy'"),
            ([{"kind": "silence", "times": 0}], "times 0"),
            ([{"kind": "silence", "record": "middle"}], "record 'middle'"),
            ([{"kind": "silence", "direction": "up"}], "direction 'up'"),
            ([{"kind": "silence", "file": 100}], "file 100"),
            ([{"kind": "answer"}], "needs an 'answer' text"),
            ({"no_faults": []}, "expected a list"),
        ]
        for doc, message in cases:
            with self.subTest(message):
                with self.assertRaisesRegex(FaultError, message):
                    FaultScript.from_json(doc)

    def test_status_names_and_numbers(self):
        s = FaultScript.from_json({"faults": [
            {"kind": "status", "status": "busy_irc"},
            {"kind": "status", "status": "memory_full"},
            {"kind": "status", "status": "repeat"},
            {"kind": "status", "status": "not_ready"},
            {"kind": "status", "status": "0x17"},
            {"kind": "status", "status": 14},
            {"kind": "status", "status": "nak", "direction": "firmware"},
            {"kind": "status", "status": "upload_failed", "direction": "firmware"},
        ]})
        self.assertEqual([f.status for f in s.faults],
                         [0x0B, 0x16, 0x15, "not_ready", 0x17, 14, 0x15, 0x01])

    def test_matching_and_counting(self):
        s = FaultScript.from_json([
            {"kind": "silence", "direction": "read", "file": 3, "record": 2, "times": 2},
            {"kind": "eof", "reset": 17},
            {"kind": "short", "record": "any", "times": "always"},
        ])
        self.assertEqual(s.take("read", 2, file=4).kind, "short")   # only the third entry fits
        self.assertEqual(s.take("read", 2, file=3).kind, "silence")
        self.assertEqual(s.take("send", 2, file=3).kind, "short")    # direction differs
        self.assertEqual(s.take("read", 2, file=3).kind, "silence")
        self.assertEqual(s.take("read", 2, file=3).kind, "short")    # used up
        self.assertEqual(s.take("send", "request", reset=17).kind, "eof")
        self.assertEqual(s.take("send", "request", reset=17).kind, "short")
        # faults without a direction never reach the firmware link or the dialler
        self.assertIsNone(s.take("firmware", 1))
        self.assertIsNone(s.take("dial", "any"))

    def test_file_entry_does_not_match_a_reset(self):
        s = FaultScript.from_json([{"kind": "silence", "file": 3}])
        self.assertIsNone(s.take("send", "request", reset=3))
        self.assertIsNotNone(s.take("send", "request", file=3))


class RequestFaultTest(SimTestCase):
    def setUp(self):
        super().setUp()
        self.write_records(1, [dept(1), dept(2)])

    def test_each_kind_on_the_read_request(self):
        rec1 = with_checks(dept(1))
        normal = answer(D9, 0x20)
        cases = [
            ("silence", {}, b""),
            ("status", {"status": "busy_irc"}, answer(D9, 0x0B)),
            ("status", {"status": "irc_not_started"}, answer(D9, 0x0C)),
            ("status", {"status": "service_error"}, answer(D9, 0x17)),
            ("status", {"status": "not_ready"}, answer(D9, 0x21)),
            ("eof", {}, EOF_FRAME),
            ("short", {}, normal[:2]),
            ("short", {"bytes": 3}, normal[:3]),
            ("bad_check", {}, normal[:3] + bytes([normal[3] + 1]) + rec1),
        ]
        for kind, extra, expected in cases:
            with self.subTest(kind=kind, **extra):
                entry = {"kind": kind, "direction": "read", "file": 1, "record": "request"}
                entry.update(extra)
                sim = self.sim(faults=[entry])
                self.assertEqual(sim.feed(request(D9, 0, 0x01)), expected)
                # the fault is used up: the next request is answered normally
                self.clock.advance(0.5)
                self.assertEqual(sim.feed(request(D9, 0, 0x01)), normal + rec1)

    def test_enquiry_busy_in_the_irc_net(self):
        sim = self.sim(irc=1, faults=[{"kind": "status", "direction": "enquiry",
                                       "status": "busy_irc", "times": 2}])
        self.assertEqual(sim.feed(request(E9, 1, 0x15)), answer(E9, 0x0B))
        self.assertEqual(sim.feed(request(E9, 1, 0x15)), answer(E9, 0x0B))
        self.assertEqual(sim.feed(request(E9, 1, 0x15)), answer(11, 20))

    def test_send_request_memory_full(self):
        sim = self.sim(faults=[{"kind": "status", "direction": "send", "file": 1,
                                "status": "memory_full"}])
        self.assertEqual(sim.feed(request(D0, 0, 0x01)), answer(D0, 0x16))
        self.assertEqual(sim.core.state, "idle")

    def test_reset_refused_is_not_logged(self):
        sim = self.sim(faults=[{"kind": "status", "reset": 17, "status": "busy_irc"}])
        self.assertEqual(sim.feed(request(D0, 0, 0x45 + 17)), answer(D0, 0x0B))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "resets.log")))
        self.assertEqual(sim.feed(request(D0, 0, 0x45 + 17)), EOF_FRAME)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "resets.log")))

    def test_fault_script_file(self):
        path = self.write("faults.json", json.dumps(
            {"faults": [{"kind": "silence", "direction": "enquiry"}]}))
        sim = self.sim(faults=path)
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), b"")
        self.assertEqual(sim.capture.events("fault")[0]["kind"], "silence")


class ReadRecordFaultTest(SimTestCase):
    def setUp(self):
        super().setUp()
        self.write_records(1, [dept(1), dept(2), dept(3)])

    def start(self, fault):
        fault = dict(fault, direction="read", file=1)
        sim = self.sim(faults=[fault])
        out = sim.feed(request(D9, 0, 0x01))
        self.assertEqual(out[:4], answer(D9, 0x20))
        return sim, out[4:]

    def test_bad_check_bytes_until_the_fifth_try(self):
        # four bad images and then a good one: the program stores the record
        sim, out = self.start({"kind": "bad_check", "record": 2, "times": 4})
        self.assertEqual(out, with_checks(dept(1)))
        out = sim.feed(ack(D9))
        for _ in range(4):
            self.assertEqual(out[:-2], dept(2))
            self.assertFalse(checks_ok(out))
            out = sim.feed(repeat(D9))
        self.assertEqual(out, with_checks(dept(2)))

    def test_short_record_breaks_off(self):
        sim, out = self.start({"kind": "short", "record": 1})
        self.assertEqual(out, with_checks(dept(1))[:18])
        self.assertEqual(sim.core.state, "idle")

    def test_silence_then_idle(self):
        sim, out = self.start({"kind": "silence", "record": 1})
        self.assertEqual(out, b"")
        self.clock.advance(0.3)
        sim.tick()
        self.assertEqual(sim.core.state, "idle")

    def test_early_end_of_file(self):
        sim, out = self.start({"kind": "eof", "record": 2})
        self.assertEqual(sim.feed(ack(D9)), EOF_FRAME)
        self.assertEqual(sim.core.state, "idle")

    def test_status_in_place_of_a_record(self):
        sim, out = self.start({"kind": "status", "record": 1, "status": "not_ready"})
        self.assertEqual(out, answer(D9, 0x21))


class SendRecordFaultTest(SimTestCase):
    def start(self, fault):
        sim = self.sim(faults=[dict(fault, direction="send", file=1)])
        self.assertEqual(sim.feed(request(D0, 0, 0x01)), answer(D0, 0x20))
        return sim

    def test_memory_full_at_the_second_record(self):
        sim = self.start({"kind": "status", "record": 2, "status": "memory_full"})
        self.assertEqual(sim.feed(with_checks(dept(1))), ack(D0))
        self.assertEqual(sim.feed(with_checks(dept(2))), answer(D0, 0x16))
        sim.feed(EOF_FRAME)
        self.assertEqual(self.read_records(1), [dept(1)])

    def test_repeat_status_n_times_then_acknowledged(self):
        sim = self.start({"kind": "status", "record": 1, "status": "repeat", "times": 3})
        answers = [sim.feed(with_checks(dept(1))) for _ in range(4)]
        self.assertEqual(answers, [repeat(D0)] * 3 + [ack(D0)])
        sim.feed(EOF_FRAME)
        self.assertEqual(self.read_records(1), [dept(1)])

    def test_busy_answers_for_the_record(self):
        for status, b1 in [("busy_irc", 0x0B), ("irc_not_started", 0x0C),
                           ("irc_no_answer", 0x0D), ("sort_not_allowed", 0x0E)]:
            with self.subTest(status=status):
                sim = self.start({"kind": "status", "record": 1, "status": status})
                self.assertEqual(sim.feed(with_checks(dept(1))), answer(D0, b1))
                self.assertEqual(sim.feed(with_checks(dept(1))), ack(D0))

    def test_acknowledgement_with_bad_check_bytes_still_stores(self):
        sim = self.start({"kind": "bad_check", "record": 1})
        out = sim.feed(with_checks(dept(1)))
        self.assertEqual(out[:2], bytes([D0, 0x06]))
        self.assertFalse(checks_ok(out))
        self.assertEqual(sim.feed(with_checks(dept(1))), ack(D0))   # the program sends it again
        self.assertEqual(sim.feed(with_checks(dept(2))), ack(D0))
        sim.feed(EOF_FRAME)
        self.assertEqual(self.read_records(1), [dept(1), dept(2)])

    def test_silence_and_short_and_eof(self):
        cases = [("silence", b"", "send"), ("short", ack(D0)[:2], "idle"),
                 ("eof", EOF_FRAME, "idle")]
        for kind, expected, state in cases:
            with self.subTest(kind=kind):
                sim = self.start({"kind": kind, "record": 1})
                self.assertEqual(sim.feed(with_checks(dept(1))), expected)
                self.assertEqual(sim.core.state, state)


class DumpFaultTest(SimTestCase):
    def test_short_dump(self):
        sim = self.sim(dump_size=100, faults=[{"kind": "short", "direction": "dump", "bytes": 10}])
        out = sim.feed(request(D9, 0, 0x59))
        self.assertEqual(out, answer(D9, 0x06) + bytes(range(10)))


if __name__ == "__main__":
    unittest.main()
