"""The Hayes modem in front of the register."""

import unittest

from regsimlib.frames import answer
from tests.helpers import SimTestCase, request

E9 = 0xE9
OK = b"\r\nOK\r\n"


class ModemTest(SimTestCase):
    def modem(self, **kw):
        return self.sim(modem=True, **kw)

    def dial(self, sim):
        self.clock.advance(0.1)
        out = sim.feed(b"ATX3DT123456\r")
        self.assertEqual(out, b"ATX3DT123456\r\r\nCONNECT 9600\r\n")

    def test_command_dialogue(self):
        sim = self.modem()
        cases = [
            (b"AT\r", b"AT\r" + OK),
            (b"AT&B1\r", b"AT&B1\r" + OK),
            (b"ATS2?\r", b"ATS2?\r\r\n043\r\n" + OK),
            (b"ATI3\r", b"ATI3\r\r\nREGSIM HAYES MODEM V1.0\r\n" + OK),
            (b"AT&F&W\r", b"AT&F&W\r" + OK),
            (b"ATS00=2\r", b"ATS00=2\r" + OK),
            (b"ATS0?\r", b"ATS0?\r\r\n002\r\n" + OK),
            (b"ATYZZ\r", b"ATYZZ\r\r\nERROR\r\n"),
            (b"hello\r", b"hello\r"),                 # no AT: echoed, not answered
            (b"ATO1\r", b"ATO1\r\r\nNO CARRIER\r\n"),  # nothing to go back to
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                self.assertEqual(sim.feed(command), expected)

    def test_echo_off(self):
        sim = self.modem()
        self.assertEqual(sim.feed(b"ATE0\r"), b"ATE0\r" + OK)
        self.assertEqual(sim.feed(b"AT\r"), OK)

    def test_escape_character_from_s2(self):
        sim = self.modem()
        sim.feed(b"ATS2=42\r")
        self.assertEqual(sim.feed(b"ATS2?\r"), b"ATS2?\r\r\n042\r\n" + OK)

    def test_dial_results(self):
        cases = [("BUSY", False), ("NO CARRIER", False), ("CONNECT 38400", True)]
        for result, connected in cases:
            with self.subTest(result=result):
                sim = self.modem(faults=[{"kind": "answer", "direction": "dial", "answer": result}])
                out = sim.feed(b"ATX3DP5\r")
                self.assertEqual(out, b"ATX3DP5\r\r\n" + result.encode() + b"\r\n")
                self.assertEqual(sim.top.online, connected)
                # the next dial gets the default answer
                if not connected:
                    self.assertIn(b"CONNECT 9600", sim.feed(b"ATX3DT1\r"))

    def test_no_carrier_reason(self):
        sim = self.modem(faults=[{"kind": "answer", "direction": "dial", "answer": "NO CARRIER"}])
        sim.feed(b"ATX3DT1\r")
        self.assertEqual(sim.feed(b"ATS86?\r"), b"ATS86?\r\r\n003\r\n" + OK)

    def test_connected_bytes_reach_the_register(self):
        sim = self.modem()
        self.dial(sim)
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))

    def test_escape_hang_up_and_return(self):
        sim = self.modem()
        self.dial(sim)
        self.clock.advance(1.5)                    # guard time before
        self.assertEqual(sim.feed(b"+++"), b"")
        self.assertAlmostEqual(sim.deadline(), self.clock.t + 0.8)
        self.clock.advance(0.9)                    # guard time after
        self.assertEqual(sim.tick(), OK)
        self.assertEqual(sim.feed(b"ATO1\r"), b"ATO1\r\r\nCONNECT 9600\r\n")
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))
        self.clock.advance(2)
        sim.feed(b"+")
        self.clock.advance(0.1)
        sim.feed(b"++")
        self.clock.advance(3)
        self.assertEqual(sim.tick(), OK)
        self.assertEqual(sim.feed(b"ATH0\r"), b"ATH0\r" + OK)
        self.assertEqual(sim.feed(b"ATO\r"), b"ATO\r\r\nNO CARRIER\r\n")
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), request(E9, 0, 0x01))   # echoed only

    def test_silent_escape(self):
        sim = self.modem(modem_escape_ok=False)
        self.dial(sim)
        self.clock.advance(1.5)
        sim.feed(b"+++")
        self.clock.advance(1.0)
        self.assertEqual(sim.tick(), b"")
        self.assertFalse(sim.top.online)
        self.assertEqual(sim.feed(b"ATO1\r"), b"ATO1\r\r\nCONNECT 9600\r\n")

    def test_plus_inside_data_is_data(self):
        sim = self.modem()
        self.dial(sim)
        # no guard time before: the register gets the bytes
        self.clock.advance(0.01)
        out = sim.feed(b"+++" + request(E9, 0, 0x01))
        self.assertEqual(out, answer(11, 20))
        self.assertEqual(sim.capture.frames("rx", "garbage")[0]["hex"], "2B 2B 2B")
        # after a pause, a '+' followed by more bytes soon is data too
        self.clock.advance(2)
        self.assertEqual(sim.feed(b"+"), b"")
        self.clock.advance(0.05)
        self.assertEqual(sim.feed(request(E9, 0, 0x01)), answer(11, 20))

    def test_lone_plus_is_passed_on_after_the_guard_time(self):
        sim = self.modem()
        self.dial(sim)
        self.clock.advance(2)
        sim.feed(b"++")
        self.clock.advance(1.0)
        sim.tick()
        self.assertFalse(sim.top.escape)
        self.assertTrue(sim.top.online)
        self.assertEqual(sim.core.buf, bytearray())     # not a command byte: dropped as garbage
        self.assertEqual(sim.capture.frames("rx", "garbage")[0]["hex"], "2B 2B")

    def test_register_idle_drop_behind_the_modem(self):
        sim = self.modem()
        self.dial(sim)
        sim.feed(request(E9, 0, 0x01)[:2])
        self.clock.advance(0.4)
        sim.tick()
        self.assertEqual(sim.capture.events("idle_drop")[0]["state"], "idle")


if __name__ == "__main__":
    unittest.main()
