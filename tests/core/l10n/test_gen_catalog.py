#!/usr/bin/env python3
"""The catalog generator refuses malformed rows, naming the row, and renders arguments in place."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
import gen_catalog  # noqa: E402

HEADER = "key\tkind\tparams\tzh_CN\ten_US\n"
GOOD = "retry\tplain\t\t重试\tRetry\n"


def read(body):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as f:
        f.write(HEADER + body)
    try:
        return gen_catalog.read_catalog(f.name)
    finally:
        os.unlink(f.name)


class RejectsMalformedRows(unittest.TestCase):
    CASES = {
        "key twice": (GOOD + GOOD, "twice"),
        "missing column": ("retry\tplain\t重试\tRetry\n", "columns"),
        "unknown kind": ("retry\tfixed\t\t重试\tRetry\n", "kind"),
        "empty text": ("retry\tplain\t\t重试\t\n", "empty"),
        "leading blank": ("retry\tplain\t\t 重试\tRetry\n", "blanks"),
        "double blank": ("retry\tplain\t\t重试\tRe  try\n", "blanks"),
        "placeholder in fixed text": ("retry\tplain\t\t重试 {n}\tRetry\n", "placeholders"),
        "placeholder missing in one language": (
            "listTotalCount\targs\tcount:any\t共 {count} 条\titems\n", "placeholders"),
        "placeholder misspelt": (
            "listTotalCount\targs\tcount:any\t共 {count} 条\t{cnt} items\n", "placeholders"),
        "stray brace": ("retry\tplain\t\t重试}\tRetry\n", "brace"),
        "args without parameters": ("listTotalCount\targs\t\t共 条\titems\n", "without"),
        "bad parameter type": ("listTotalCount\targs\tcount:float\t共 {count} 条\t{count} items\n",
                               "parameter"),
        "key clashes with S": ("fmt\tplain\t\t格式\tFormat\n", "clashes"),
    }

    def test_cases(self):
        for name, (body, message) in self.CASES.items():
            with self.subTest(name):
                with self.assertRaises(gen_catalog.CatalogError) as caught:
                    read(body)
                self.assertIn(message, str(caught.exception))
                # The row is named: the second key of "key twice" stands on line 3.
                line = 3 if name == "key twice" else 2
                self.assertIn(f".tsv:{line}:", str(caught.exception))


class RendersPieces(unittest.TestCase):
    def test_arguments_in_each_languages_order(self):
        rows = read("asnSerialCountMismatch\targs\ta:int,b:int\tSN（{a}）与（{b}）\t{b} vs {a}\n")
        self.assertEqual(gen_catalog.pieces(rows[0].en, rows[0].params),
                         [("arg", 1), ("text", " vs "), ("arg", 0)])

    def test_cpp_strings_stay_ascii(self):
        self.assertEqual(gen_catalog.cpp_string('重"\\'), 'u"\\u91CD\\"\\\\"')


if __name__ == "__main__":
    unittest.main()
