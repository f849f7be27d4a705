"""The bridge's reading of command texts and its block writes, without LibreOffice."""

import importlib
import os
import sys
import unittest

# The bridge is given by its path: imported from its own folder.
bridge_path = sys.argv.pop(1)
sys.dont_write_bytecode = True  # nothing written into the source folder
sys.path.insert(0, os.path.dirname(bridge_path))
bridge = importlib.import_module(os.path.splitext(os.path.basename(bridge_path))[0])
parse, Refused = bridge.parse, bridge.Refused


class Formula(unittest.TestCase):
    def test_values(self):
        cases = [
            ('[FORMULA("Smith", "R2C1")]', ("Smith", (2, 1))),
            ('[FORMULA("01234", "R2C1")]', ("01234", (2, 1))),      # text stays text
            ('[FORMULA("=1+1", "R3C1")]', ("=1+1", (3, 1))),        # never a formula
            ('[FORMULA("say ""hi""", "R1C1")]', ('say "hi"', (1, 1))),
            ('[FORMULA("a, b", "R1C2")]', ("a, b", (1, 2))),
            ('[FORMULA(2,5000, "R2C3")]', (2.5, (2, 3))),           # decimal comma
            ('[FORMULA(2.5000, "R2C3")]', (2.5, (2, 3))),
            ('[FORMULA(-12, "R10C200")]', (-12.0, (10, 200))),
            ('[FORMULA(2,5000)]', (2.5, None)),
            ('[FORMULA("R1C1")]', ("R1C1", None)),                   # one text: the value
            ('[FORMULA("x", "r4c5")]', ("x", (4, 5))),
            ('[formula("x")]', ("x", None)),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                [(name, args)] = parse(text)
                self.assertEqual(name, "FORMULA")
                self.assertEqual(args, expected)
                self.assertIs(type(args[0]), float if isinstance(expected[0], float) else str)

    def test_refused(self):
        for text in ['[FORMULA(=1+1, "R1C1")]', '[FORMULA(SUM(A1), "R1C1")]',
                     '[FORMULA(1,2,3, "R1C1")]', '[FORMULA("a" "b")]', '[FORMULA("open)]',
                     '[FORMULA()]', '[FORMULA("x", "R0C1")]', '[FORMULA(1e400x)]',
                     '[FORMULA("x"', 'FORMULA("x")', '[FORMULA("a", "b", "R1C1")]']:
            with self.subTest(text=text):
                self.assertRaises(Refused, parse, text)


class Commands(unittest.TestCase):
    def test_sheets_and_moves(self):
        self.assertEqual(parse('[NEW(1)][WORKBOOK.INSERT(1)]'),
                         [("NEW", ()), ("WORKBOOK.INSERT", ())])
        self.assertEqual(parse('[WORKBOOK.SELECT("[VRXFER]CUSTOMER_DB")]'),
                         [("WORKBOOK.SELECT", ("VRXFER", "CUSTOMER_DB"))])
        self.assertEqual(parse('[WORKBOOK.SELECT("[Book1]")]'),
                         [("WORKBOOK.SELECT", ("Book1", ""))])
        self.assertEqual(parse('[SELECT("R[-1]C")]'), [("SELECT", ("R[-1]C",))])
        self.assertEqual(parse('[SAVE.AS("/tmp/a ""b"".ods")]'),
                         [("SAVE.AS", ('/tmp/a "b".ods',))])
        self.assertEqual(parse('[FILE.CLOSE(FALSE)]'), [("FILE.CLOSE", ())])

    def test_refused(self):
        for text in ['[NEW(2)]', '[NEW("Book")]', '[WORKBOOK.INSERT(5)]', '[RUN("macro")]',
                     '[EXEC("rm -rf /")]', '[WORKBOOK.SELECT("Sheet1")]',
                     '[WORKBOOK.SELECT("[B]a/b")]', '[SELECT("A1")]', '[SAVE.AS("x.exe")]',
                     '[FILE.CLOSE(TRUE)]', '', '[]']:
            with self.subTest(text=text):
                self.assertRaises(Refused, parse, text)

    def test_references(self):
        ref = bridge.parse_reference
        self.assertEqual(ref("R[1]C", 2, 3), (3, 3))
        self.assertEqual(ref("RC[-1]", 2, 3), (2, 2))
        self.assertEqual(ref("R5C6", 2, 3), (5, 6))
        self.assertRaises(Refused, ref, "R[-1]C", 1, 1)


class Blocks(unittest.TestCase):
    def test_rows_of_the_same_columns_make_one_block(self):
        cells = {(r, c): "%d,%d" % (r, c) for r in range(1, 4) for c in range(0, 3)}
        self.assertEqual(bridge.blocks_of(cells), [
            (1, 0, [["1,0", "1,1", "1,2"], ["2,0", "2,1", "2,2"], ["3,0", "3,1", "3,2"]])])

    def test_a_hole_splits_a_row(self):
        cells = {(0, 0): "a", (0, 2): 1.0, (1, 0): "b", (1, 2): 2.0}
        self.assertEqual(bridge.blocks_of(cells), [(0, 0, [["a"]]), (0, 2, [[1.0]]),
                                                   (1, 0, [["b"]]), (1, 2, [[2.0]])])

    def test_later_write_wins(self):
        cells = {}
        cells[(0, 0)] = "old"
        cells[(0, 0)] = "new"
        self.assertEqual(bridge.blocks_of(cells), [(0, 0, [["new"]])])


class Windows(unittest.TestCase):
    """A LibreOffice that cannot show a window ends at the first visible document: the bridge
    refuses to start one for a visible conversation instead."""

    def setUp(self):
        self.saved = {k: os.environ.pop(k, None) for k in ("DISPLAY", "WAYLAND_DISPLAY")}

    def tearDown(self):
        for k, v in self.saved.items():
            if v is not None:
                os.environ[k] = v

    def test_no_display(self):
        self.assertIn("no display", bridge.window_problem("/usr/bin/true"))

    def test_no_window_plugin(self):
        import tempfile
        with tempfile.TemporaryDirectory() as d:
            exe = os.path.join(d, "soffice")
            open(exe, "w").close()
            os.environ["DISPLAY"] = ":0"
            self.assertIn("-nogui", bridge.window_problem(exe))
            open(os.path.join(d, "libvclplug_genlo.so"), "w").close()
            self.assertIsNone(bridge.window_problem(exe))


if __name__ == "__main__":
    unittest.main()
