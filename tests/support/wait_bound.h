#pragma once

#include <QtTest/qtestcase.h>

// How long a test waits for something the program does in its own time (a page's read, a
// transition, an answer, a queue's round) before it calls it a fault. Far beyond what any of it
// takes at rest: the tests run beside other work (CI on a developer's machine, several suites at
// once), and at a load of 15-30 a read that takes 50 ms at rest can take seconds. A wait ends as
// soon as its condition holds, so the bound costs nothing in a passing run.
//
// Every test is compiled with this header included first (tests/CMakeLists.txt), so QtTest's
// retrying checks below wait this long in place of their 5 s. Waits that are calls
// (QTest::qWaitFor, qWaitForWindowExposed, QSignalSpy::wait, waitForStackIdle...) pass kWaitMs
// themselves; scripts/lint.sh refuses one that leaves its bound to the default.
inline constexpr int kWaitMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
  QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kWaitMs)
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, kWaitMs)
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, kWaitMs)
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, kWaitMs)
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, kWaitMs)
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, kWaitMs)
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, kWaitMs)
