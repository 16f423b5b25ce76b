#!/usr/bin/env python3
"""The co_await member check: what it takes as a check of the guard, and the object reached
through a name the coroutine gave it before the wait."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
import check_coawait_members as check  # noqa: E402

CLASS = """
class Page : public QObject {
 public:
  QCoro::Task<void> load();
 private:
  void remember(int asn);
  bool stale() const;
  int x_ = 0;
};
"""


def offences(body):
    """What the check says of Page::load with `body`, after the guard and a wait."""
    text = check.blank(CLASS + "QCoro::Task<void> Page::load() {\n  CoGuard guard(this);\n" + body
                       + "\n}\n")
    return list(check.offences("page.cpp", text, check.class_members([text])))


class GuardChecks(unittest.TestCase):
    # Each: the code after `CoGuard guard(this);`, and whether a touch goes unchecked.
    CASES = {
        "checked, then touched": ("co_await fetch();\n  if (!guard) co_return;\n  x_ = 1;", False),
        "checked in a chain": (
            "co_await fetch();\n  if (!guard || stale()) throw Closed();\n  remember(1);", False),
        "checked by a block that ends": (
            "co_await fetch();\n  if (!guard) {\n    log();\n    co_return;\n  }\n  x_ = 1;", False),
        "checked by a throwing call": (
            "co_await fetch();\n  if (!guard) std::rethrow_exception(e);\n  x_ = 1;", False),
        "named, but the branch goes on": (
            "co_await fetch();\n  if (!guard) qWarning() << \"gone\";\n  remember(1);", True),
        "named as an argument": ("co_await fetch();\n  report(guard);\n  x_ = 1;", True),
        "touched in the branch that needs it alive": (
            "co_await fetch();\n  if (guard) remember(1);\n  co_return;", False),
        "touched after the branch that needs it alive": (
            "co_await fetch();\n  if (guard) remember(1);\n  x_ = 2;", True),
        "touched in a chain that needs it alive": (
            "co_await fetch();\n  const bool late = guard && stale();\n  log(late);", False),
        "loop that needs it alive": (
            "for (int i = 0; guard && i < x_; ++i) {\n    co_await fetch();\n  }", False),
        "not checked": ("co_await fetch();\n  x_ = 1;", True),
    }

    def test_cases(self):
        for name, (body, offends) in self.CASES.items():
            with self.subTest(name):
                found = offences(body)
                self.assertEqual(bool(found), offends, found)


class NamesOfTheObject(unittest.TestCase):
    CASES = {
        "pointer": ("auto* w = this;\n  co_await fetch();\n  w->x_ = 1;", True),
        "reference": ("Page& page = *this;\n  co_await fetch();\n  page.remember(1);", True),
        "checked before": (
            "auto* w = this;\n  co_await fetch();\n  if (!guard) co_return;\n  w->x_ = 1;", False),
        "named after the wait is checked too": (
            "co_await fetch();\n  if (!guard) co_return;\n  auto* w = this;\n  w->x_ = 1;", False),
        "another object's member": (
            "Other* w = other();\n  co_await fetch();\n  w->x_ = 1;", False),
    }

    def test_cases(self):
        for name, (body, offends) in self.CASES.items():
            with self.subTest(name):
                found = offences(body)
                self.assertEqual(bool(found), offends, found)


if __name__ == "__main__":
    unittest.main()
