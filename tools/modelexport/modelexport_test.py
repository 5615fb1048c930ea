"""The simulated register must read the model definitions the program exports.

usage: modelexport_test.py MODELEXPORT REGSIM_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

EXPORTER = sys.argv[1] if len(sys.argv) > 1 else ""
REGSIM_DIR = sys.argv[2] if len(sys.argv) > 2 else ""


class ExportReadBySimulator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.tmp.name, "models.json")
        subprocess.run([EXPORTER, "--output", cls.path], check=True, timeout=60)
        with open(cls.path, encoding="utf-8") as f:
            cls.doc = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_simulator_lists_every_exported_model(self):
        run = subprocess.run([sys.executable, os.path.join(REGSIM_DIR, "regsim.py"), "--models", self.path,
                              "--list-models"], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), sorted(self.doc["models"]))
        self.assertEqual(len(self.doc["models"]), 21)

    def test_record_sizes_agree_with_the_columns(self):
        # The simulator sizes a column file from its column widths when no size is given;
        # it must come to the size the program's interpreter uses.
        sys.path.insert(0, REGSIM_DIR)
        from regsimlib.models import ModelTable
        stripped = json.loads(json.dumps(self.doc))
        for model in stripped["models"].values():
            for entry in model["files"].values():
                del entry["record_size"]
        by_columns = ModelTable.from_json(stripped, "stripped")
        as_exported = ModelTable.from_json(self.doc, "exported")
        for name, model in as_exported.models.items():
            self.assertEqual(by_columns.get(name).record_sizes, model.record_sizes, name)

    def test_codes_and_brand(self):
        sys.path.insert(0, REGSIM_DIR)
        from regsimlib.models import ModelTable
        table = ModelTable.from_json(self.doc, "exported")
        cases = [("ECR 707T/707TF", False, 18, False), ("ECR 707T/707TF", True, 19, False),
                 ("ECR 511T", False, 2, False), ("KX-620/622", False, 8, True), ("KX-2748F", False, 1, True)]
        for name, fiscal, code, meridan in cases:
            self.assertEqual(table.get(name).code_for(fiscal), code, name)
            self.assertEqual(table.get(name).meridan, meridan, name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
