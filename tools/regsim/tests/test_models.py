"""Model definitions: the shipped fallback and the tolerant loader."""

import json
import os
import tempfile
import unittest

from regsimlib.models import ModelError, ModelTable
from regsimlib.personality import Personality


class FallbackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.table = ModelTable.load()

    def test_record_sizes(self):
        cases = [
            # (model, file, size or None when the model lacks the file)
            ("ECR 512T/512TF", 1, 37),
            ("ECR 512T/512TF", 3, 47),
            ("ECR 512T/512TF", 6, 31),     # file 6 extension: ninth column H1
            ("ECR 512T/512TF", 15, 48),
            ("ECR 512T/512TF", 67, 13),
            ("ECR 512T/512TF", 85, 49),    # report records
            ("ECR 512T/512TF", 87, 26),
            ("ECR 512T/512TF", 90, 49),
            ("ECR 512T/512TF", 91, 23),
            ("ECR 512T/512TF", 21, None),
            ("ECR 512T/512TF", 28, None),  # removed for every model
            ("ECR 707T/707TF", 42, 36),    # text column of 32 bytes
            ("ECR 707T/707TF", 64, None),
            ("ECR 903F", 3, 51),           # price extension
            ("ECR 903F", 64, 8),
            ("ECR 21T", 6, 30),
            ("ECR 21T", 7, None),
            ("ECR 815", 44, None),
            ("KX-2736F", 44, 49),
        ]
        for model, number, size in cases:
            with self.subTest(model=model, file=number):
                self.assertEqual(self.table.get(model).record_size(number), size)

    def test_codes_and_brand(self):
        m = self.table.get("ECR 512T/512TF")
        self.assertEqual((m.code_for(False), m.code_for(True), m.meridan), (11, 12, False))
        kx = self.table.get("KX-2736F")
        self.assertTrue(kx.meridan)
        p = Personality.build(kx)
        self.assertEqual((p.enq_code, p.drq_code, p.dtx_code, p.model_code), (0xE8, 0xD8, 0xD2, 2))

    def test_unknown_model_names_the_known_ones(self):
        with self.assertRaisesRegex(ModelError, "ECR 999.*known: .*ECR 512T/512TF"):
            self.table.get("ECR 999")


class LoaderTest(unittest.TestCase):
    def test_forms_the_exporter_may_write(self):
        doc = {"models": [{
            "name": "ECR X",
            "model_codes": [5, 6],
            "meridan_mode": True,
            "comment": "unknown keys are ignored",
            "files": [
                {"number": 1, "record_size": 10, "max_rows": 99},
                {"number": 2, "columns": [{"type": 1, "width": 2}, {"type": 3, "width": 18}]},
                {"number": 3, "columns": ["I2", "B7", "T18"]},
                {"number": 4, "columns": [[1, 2], [4, 44]], "converted_columns": 1},
                {"number": 70, "interpreter": "TTlumocnikReport70", "columns": ["I2", "I2"]},
            ]}]}
        m = ModelTable.from_json(doc).get("ECR X")
        self.assertEqual(m.record_sizes, {1: 10, 2: 22, 3: 29, 4: 4, 70: 49})
        self.assertEqual((m.code_for(False), m.meridan), (5, True))

    def test_object_form_with_plain_sizes(self):
        m = ModelTable.from_json({"models": {"Y": {"model_code": 3, "files": {"3": 47}}}}).get("Y")
        self.assertEqual(m.record_size(3), 47)

    def test_broken_definitions(self):
        cases = [
            ({}, "no 'models'"),
            ({"models": {"Y": {"files": {"x": 3}}}}, "file key 'x'"),
            ({"models": {"Y": {"files": {"100": 3}}}}, "outside 1..99"),
            ({"models": {"Y": {"files": {"3": {"max_rows": 5}}}}}, "file 3: no record_size"),
            ({"models": {"Y": {"files": {"3": {"columns": ["Q7"]}}}}}, "'Q7'"),
        ]
        for doc, message in cases:
            with self.subTest(message):
                with self.assertRaisesRegex(ModelError, message):
                    ModelTable.from_json(doc)

    def test_file_errors_name_the_file(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "m.json")
            with open(path, "w") as f:
                f.write('{"models": {\n oops')
            with self.assertRaisesRegex(ModelError, "m.json: line 2"):
                ModelTable.load(path)
            with self.assertRaisesRegex(ModelError, "cannot read"):
                ModelTable.load(os.path.join(d, "missing.json"))

    def test_fallback_is_valid_json_in_the_documented_shape(self):
        from regsimlib.models import FALLBACK_PATH
        with open(FALLBACK_PATH, encoding="utf-8") as f:
            doc = json.load(f)
        for name, entry in doc["models"].items():
            with self.subTest(model=name):
                self.assertIsInstance(entry["model_code"], int)
                self.assertTrue(all(set(v) == {"record_size"} for v in entry["files"].values()))


if __name__ == "__main__":
    unittest.main()
