"""Self-tests of the string table tools: table faults, the id scanner, the check, the merge."""

import os
import shutil
import sys
import tempfile
import textwrap
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import merge_strings  # noqa: E402
import stringids  # noqa: E402
import tablefile  # noqa: E402


class TempTree(unittest.TestCase):
    """A throw-away source tree with src/ and resources/strings/."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="stringtables-")
        os.makedirs(os.path.join(self.root, "src", "model"))
        os.makedirs(os.path.join(self.root, "resources", "strings"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, text, encoding="utf-8"):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding=encoding, newline="") as handle:
            handle.write(textwrap.dedent(text))
        return path

    def tables(self, lines, common=""):
        for name, _, _ in tablefile.LANGUAGE_TABLES:
            self.write("resources/strings/" + name, lines.get(name, lines.get("*", "")))
        self.write("resources/strings/common.tsv", common)


class TableFaults(unittest.TestCase):
    def test_faults_that_the_program_loader_would_trip_over(self):
        cases = [
            ("no tab", b"12 text\n", "not of the form"),
            ("letter in the id", b"1x\ttext\n", "not of the form"),
            ("empty id", b"\ttext\n", "not of the form"),
            ("byte order mark", b"\xef\xbb\xbf1\ttext\n", "byte order mark"),
            ("broken UTF-8", b"1\tK\xe8\n", "not valid UTF-8"),
            ("unknown escape", b"1\tC:\\temp\\x\n", "unknown escape \\x"),
            ("lone backslash", b"1\tend\\\n", "lone backslash"),
            ("repeated id", b"5\ta\n6\tb\n5\tc\n", "more than once"),
            ("outside code page 1250", "7\tЖурнал\n".encode("utf-8"), "code page 1250"),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                problems = tablefile.parse(data).problems
                self.assertTrue(any(expected in text for _, text in problems), problems)

    def test_sound_table_reads_like_the_program_loader(self):
        data = "# header\r\n\r\n1\ta\\tb\\nc\\\\d\\r\r\n2\t\n3\tŽluťoučký kůň – €\n".encode("utf-8")
        table = tablefile.parse(data)
        self.assertEqual(table.problems, [])
        self.assertEqual(table.header, ["# header"])
        texts = {e.id: e.text for e in table.entries}
        self.assertEqual(texts, {1: "a\tb\nc\\d\r", 2: "", 3: "Žluťoučký kůň – €"})
        for text in texts.values():
            self.assertEqual(tablefile.unescape(tablefile.escape(text)), text)

    def test_ranges(self):
        self.assertEqual(tablefile.format_ranges([7, 1, 2, 3, 9, 10]), "1-3, 7, 9-10")
        self.assertEqual(tablefile.parse_ranges("351-353, 361 371"), [351, 352, 353, 361, 371])
        self.assertRaises(ValueError, tablefile.parse_ranges, "9-3")
        self.assertRaises(ValueError, tablefile.parse_ranges, "12a")

    def test_printf_conversions(self):
        self.assertEqual(tablefile.printf_conversions("COM%d (%s) 100%%"), ["d", "s"])
        self.assertEqual(tablefile.printf_conversions("%0.2f Kč"), ["f"])


class Scanner(TempTree):
    def used(self):
        scanner = stringids.Scanner(os.path.join(self.root, "src"))
        uses = scanner.scan()
        return {(u.id, u.table) for u in uses}, scanner.unresolved

    def test_every_way_the_code_names_an_id(self):
        self.write("src/model/Codes.h", """\
            #pragma once
            struct Owner {
                static constexpr int FaultStringId = 1907;   // rule 4, used from another file
                static constexpr int Plain = 45;
            };
            """)
        self.write("src/model/Use.cpp", """\
            #include "model/Codes.h"
            namespace {
            constexpr int TextBusy = 475;
            enum Label { kSale = 285, kTrack = 286, kCopy = 290 };
            void AppendLabel(int id, int width) { line += LoadLangString(id); }
            std::string Wrapped(int id) { return LangStringOr(id, "x"); }
            }
            // ui: 351-353, 361
            int ReasonStringId(int r)
            {
                switch (r) {
                case 1: return 1903;
                case 2: return Owner::FaultStringId;
                }
                return code + 350;
            }
            void F()
            {
                LoadLangString(759);
                LoadLangString(TextBusy);
                LoadLangString(Owner::Plain);
                AppendLabel(is ? kSale : kTrack, 13);
                Wrapped(626);
                LoadLangString(ReasonStringId(r));
                LoadLangString(816, 12000);
                LoadLangString(2000, 0);
                LoadLangString(parameter);
                // LoadLangString(111);
                const char *s = "LoadLangString(112)";
            }
            std::string LoadLangString(int id, int base);
            """)
        used, unresolved = self.used()
        ids = {i for i, _ in used}
        expected = {759, 475, 45, 285, 286, 290, 626, 1903, 1907, 351, 352, 353, 361, 816, 2000}
        self.assertEqual(ids, expected)
        self.assertIn((816, "cs.tsv"), used)
        self.assertIn((2000, "common"), used)
        self.assertNotIn((816, "all"), used)
        self.assertTrue(any("parameter" in expr for _, _, expr in unresolved), unresolved)

    def test_wrapper_keeps_the_table_of_its_call_and_sums_are_not_constants(self):
        self.write("src/model/Reader.h", "struct Reader { static constexpr int BlockId = 2000; };\n")
        self.write("src/model/Reader.cpp", """\
            void Reader::ReadBlock(int absoluteId)
            {
                const std::string count = LoadLangString(absoluteId, 0);
            }
            void Load()
            {
                reader.ReadBlock(LanguageBase + Reader::BlockId);
                reader.ReadBlock(Reader::BlockId);
            }
            """)
        used, unresolved = self.used()
        self.assertEqual(used, {(2000, "common")})
        self.assertTrue(any("LanguageBase + Reader::BlockId" in expr for _, _, expr in unresolved), unresolved)

    def test_wrapper_counts_only_where_it_can_be_called(self):
        self.write("src/model/Desc.h", "std::string Text(int id);\n")
        self.write("src/model/Desc.cpp", "std::string Text(int id) { return LoadLangString(id); }\n")
        self.write("src/model/User.cpp", '#include "model/Desc.h"\nconstexpr int kTitle = 67;\nvoid A() { Text(kTitle); }\n')
        # An unrelated Text() of another class, in a file that does not include Desc.h.
        self.write("src/model/Registry.cpp", "constexpr int kDefault = 5;\nvoid B() { r.Text(kDefault); Helper(kDefault); }\n"
                                             "void Helper(int n) { Text(n); }\n")
        used, _ = self.used()
        self.assertEqual(used, {(67, "all")})

    def test_same_name_with_two_values_is_not_guessed(self):
        self.write("src/model/A.cpp", "constexpr int TextError = 476;\n")
        self.write("src/model/B.cpp", "constexpr int TextError = 999;\n")
        self.write("src/model/C.cpp", "void G() { LoadLangString(TextError); }\n")
        used, unresolved = self.used()
        self.assertEqual(used, set())
        self.assertEqual(len(unresolved), 1)
        self.write("src/model/C.cpp", "constexpr int TextError = 480;\nvoid G() { LoadLangString(TextError); }\n")
        used, _ = self.used()
        self.assertEqual(used, {(480, "all")})  # the definition in the same file wins


class Check(TempTree):
    def test_missing_id_names_the_use_and_the_table(self):
        self.write("src/model/Use.cpp", "void F() { LoadLangString(759); LoadLangString(2001, 0); }\n")
        self.tables({"*": "759\tx\n", "de.tsv": "1\ty\n"}, common="2000\t3\n")
        problems = stringids.find_problems(self.root)
        self.assertEqual(len(problems), 2, problems)
        self.assertIn("id 759 used at src/model/Use.cpp:1 is missing from de.tsv", problems[0] + problems[1])
        self.assertTrue(any("2001" in p and "common.tsv" in p for p in problems))

    def test_placeholders_must_keep_their_order(self):
        self.write("src/model/Use.cpp", "void F() { LoadLangString(555); }\n")
        self.tables({"*": "555\tSoubor %s verze %d\n", "de.tsv": "555\tVersion %d der Datei %s\n"})
        problems = stringids.find_problems(self.root)
        self.assertEqual(len(problems), 1)
        self.assertIn("id 555", problems[0])
        self.assertIn("placeholders", problems[0])

    def test_the_program_description_names_items_as_the_table_does(self):
        czech = "528\tFlash utilita\n58\tTučné písmo\n10000\t2\n10001\t--- Flash utilita ---\n" \
                "10002\tSkupina Flash utilita; Tučné písmo: tučně.\n"
        cases = [
            ("the language's own name", "528\tFlash-Dienstprogramm\n58\tFettschrift\n",
             "Gruppe Flash-Dienstprogramm; Fettschrift: fett.", []),
            ("any case", "528\tFlash-Dienstprogramm\n58\tFettschrift\n",
             "Gruppe flash-dienstprogramm; FETTSCHRIFT: fett.", []),
            ("an older name", "528\tFlash-Dienstprogramm\n58\tFettschrift\n",
             "Gruppe Flash utility; Fettschrift: fett.", ["id 10002 (de.tsv)", "\"Flash utilita\" (id 528)"]),
            ("a name not in the table", "58\tFettschrift\n", "Gruppe Flash utility; Fett.", ["id 58"]),
        ]
        for name, german_ui, german_line, expected in cases:
            with self.subTest(name):
                self.tables({"*": czech, "de.tsv": german_ui + "10000\t2\n10001\t--- Kopf ---\n10002\t" +
                             german_line + "\n"})
                problems = stringids.find_problems(self.root)
                for part in expected:
                    self.assertTrue(any(part in p for p in problems), problems)
                if not expected:
                    self.assertEqual(problems, [])
                # The headings and the tables that keep the Czech lines pass.
                self.assertFalse(any("10001" in p or "en.tsv" in p or "sk.tsv" in p for p in problems), problems)

    def test_sound_tree_passes_and_command_exit_status(self):
        self.write("src/model/Use.cpp", "void F() { LoadLangString(759); }\n")
        self.tables({"*": "# t\n759\tx %s\n369\t\n"})
        self.assertEqual(stringids.find_problems(self.root), [])
        with mock.patch("sys.stdout"):
            self.assertEqual(stringids.main(["check", "--root", self.root]), 0)
        self.write("resources/strings/sk.tsv", "759 x\n")
        with mock.patch("sys.stdout"):
            self.assertEqual(stringids.main(["check", "--root", self.root]), 1)


class Merge(TempTree):
    TABLE = ("# Czech UI strings\n"
             "369\t\n"
             "475\tLinka je obsazena.\n"
             "# journal labels\n"
             "285\tPRODEJ\n")
    NEW = ("100\tÚdaj v \"%s\" se nesmí opakovat v tabulce.\n"
           "285\tjiný text\n"
           "369\tnesprávně definovaný ID NET pokladny\n"
           "475\tLinka je obsazena.\n")

    def test_existing_texts_stay_comments_travel_and_ids_sort(self):
        text, report = merge_strings.merge(self.TABLE.encode(), self.NEW.encode())
        self.assertEqual(text, "# Czech UI strings\n"
                               "100\tÚdaj v \"%s\" se nesmí opakovat v tabulce.\n"
                               "# journal labels\n"
                               "285\tPRODEJ\n"
                               "369\t\n"
                               "475\tLinka je obsazena.\n")
        self.assertIn("1 added", report[0])
        self.assertIn("285", report[1])

    def test_empty_text_is_filled_only_when_asked(self):
        text, _ = merge_strings.merge(self.TABLE.encode(), self.NEW.encode(), fill_empty=[369])
        self.assertIn("369\tnesprávně definovaný ID NET pokladny\n", text)
        self.assertIn("285\tPRODEJ\n", text)

    def test_faulty_table_is_not_rewritten(self):
        path = self.write("resources/strings/cs.tsv", self.TABLE + "285\tdruhý\n")
        new = self.write("new.tsv", self.NEW)
        with mock.patch("sys.stderr"):
            self.assertEqual(merge_strings.main([path, new]), 1)
        with open(path, encoding="utf-8") as handle:
            self.assertEqual(handle.read(), self.TABLE + "285\tdruhý\n")

    def test_lines_appended_during_the_merge_are_kept(self):
        path = self.write("resources/strings/cs.tsv", self.TABLE)
        new = self.write("new.tsv", self.NEW)
        real_merge = merge_strings.merge
        calls = []

        def merge_while_someone_appends(table_bytes, new_bytes, fill_empty=()):
            if not calls:
                with open(path, "a", encoding="utf-8") as handle:
                    handle.write("887\tSUMA\n")
            calls.append(1)
            return real_merge(table_bytes, new_bytes, fill_empty)

        with mock.patch.object(merge_strings, "merge", merge_while_someone_appends):
            merge_strings.merge_file(path, new)
        table = tablefile.read(path)
        self.assertEqual(len(calls), 2)
        self.assertEqual([e.id for e in table.entries], [100, 285, 369, 475, 887])
        self.assertEqual(table.problems, [])


if __name__ == "__main__":
    unittest.main()
