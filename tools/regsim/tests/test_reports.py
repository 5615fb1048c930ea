"""Report records packed from the cells of their rows, and the --reports fixture."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from regsimlib.reports import ReportError, load_report_rows, report_hex, report_record

REGSIM = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "regsim.py")


class PackTest(unittest.TestCase):
    def test_fields_land_in_their_bytes(self):
        cases = [
            # (file, cells, {first byte: expected bytes})
            (70, ["3", "4", "", "123456", "7", "-89"],
             {0: "0304", 2: "0000000000123456", 17: "0007", 29: "8000000000000089"}),
            (70, ["2", "1", "x", "-1234567890123456"], {0: "0201", 2: "801234567890123456"}),
            (72, ["5", "0", "", "100", "3", "1.500", "2", "-0.250"],
             {0: "0500", 2: "0000000000000100", 17: "0003", 20: "0000000000001500",
              37: "02", 38: "8000000000000250"}),
            (74, ["300", "", "12", "8594000000017", "2.000", "1"],
             {0: "2C01", 2: "0000000000000012", 13: "08594000000017", 20: "0000000000002000", 37: "01"}),
            (77, ["1", "2", "", "5", "-3.000"], {0: "0102", 2: "0000000000000005", 20: "8000000000003000"}),
            (79, ["1", "9", "", "40", "2", "-7"], {0: "0109", 2: "0000000000000040", 17: "0002", 29: "8000000000000007"}),
            (83, ["1", "13", "", "2500", "4"], {0: "010D", 2: "0000000000002500", 17: "0004"}),
            (75, ["1", "", "0", "100", "4"], {0: "0100", 13: "00000000000100", 20: "0000000000004000"}),  # a whole quantity
        ]
        for number, cells, expected in cases:
            with self.subTest(file=number, cells=cells):
                rec = report_record(number, cells)
                self.assertEqual(len(rec), 47)
                marked = bytearray(47)
                for first, text in expected.items():
                    got = rec[first:first + len(text) // 2].hex().upper()
                    self.assertEqual(got, text)
                    marked[first:first + len(text) // 2] = b"\x01" * (len(text) // 2)
                for i, b in enumerate(rec):
                    if not marked[i]:
                        self.assertEqual(b, 0, f"byte {i}")

    def test_rows_that_make_no_record(self):
        cases = [
            (69, ["1", "2", ""]),                       # not a report file
            (70, ["3"]),                                # numbers missing
            (70, ["3", "256", ""]),                     # record number out of range
            (70, ["3", "4", "", "1", "2", "3", "4"]),   # one cell too many
            (72, ["1", "0", "", "1,5"]),                # not a number
            (72, ["1", "0", "", "", "", "1.5"]),        # quantity without three decimals
            (72, ["1", "0", "", "", "-3"]),             # negative count
            (83, ["1", "0", "", "12345678901234567"]),  # more digits than the field holds
        ]
        for number, cells in cases:
            with self.subTest(file=number, cells=cells):
                with self.assertRaises(ReportError):
                    report_record(number, cells)

    def test_hex_text_one_line_per_row(self):
        text = report_hex(83, [["1", "0", "", "1"], ["1", "1", "", "2"]])
        lines = text.splitlines()
        self.assertEqual(len(lines), 2)
        self.assertTrue(all(len(line) == 94 for line in lines))


class FixtureTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="regsim-reports-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))
        return path

    def test_loader_refuses_damaged_fixtures(self):
        for text in ("[1, 2]", "{\"x\": []}", "{\"70\": [1]}", "{not json"):
            with self.subTest(text=text):
                with self.assertRaises(ReportError):
                    load_report_rows(self.write("bad.json", text))

    def run_regsim(self, fixture):
        data = os.path.join(self.dir, "data")
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(data, "74.hex"), "w") as f:
            f.write("00" * 47 + "\n")
        proc = subprocess.Popen([sys.executable, REGSIM, "--data", data, "--tcp", "0",
                                 "--reports", fixture, "--exit-on-stdin-eof"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        try:
            line = proc.stdout.readline()
        finally:
            proc.stdin.close()
            proc.wait(timeout=20)
            proc.stdout.close()
            err = proc.stderr.read()
            proc.stderr.close()
        return data, line, proc.returncode, err

    def test_regsim_starts_holding_the_reports(self):
        fixture = self.write("rows.json", {"reports": {"74": [["1", "", "2", "100", "1.500"]],
                                                       "83": [["1", "0", "", "7"]]}})
        data, line, code, _ = self.run_regsim(fixture)
        self.assertTrue(line.startswith("READY tcp"), line)
        self.assertEqual(code, 0)
        with open(os.path.join(data, "74.hex")) as f:
            self.assertEqual(f.read(), report_hex(74, [["1", "", "2", "100", "1.500"]]))
        self.assertTrue(os.path.isfile(os.path.join(data, "83.hex")))

    def test_a_bad_row_stops_regsim_and_leaves_the_folder(self):
        fixture = self.write("rows.json", {"83": [["1", "0", "", "7"]], "74": [["1", "", "x"]]})
        data, line, code, err = self.run_regsim(fixture)
        self.assertEqual(line, "")
        self.assertEqual(code, 2)
        self.assertIn("file 74, row 1, cell 2", err)
        self.assertFalse(os.path.isfile(os.path.join(data, "83.hex")))
        with open(os.path.join(data, "74.hex")) as f:
            self.assertEqual(f.read(), "00" * 47 + "\n")


if __name__ == "__main__":
    unittest.main()
