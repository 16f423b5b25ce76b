/*
 * Checks the pure wording and colouring helpers behind the approvals pages, with no window or
 * server: type labels looked up in a dictionary per language, status labels and colours, the step
 * tag, the card subtitle, the narrow search and the width at which the table replaces the cards.
 * Each check is data driven: its `_data` slot lists rows and the check fetches one row at a time
 * and compares the helper's answer. `kTypes` and `request()` are the shared inputs. `init()` loads
 * Chinese before every check, so the expected labels are Chinese unless a row passes another
 * locale.
 */
#include <QtTest>

#include "core/l10n/app_localization_delegate.h"
#include "features/approval/presentation/approval_page_controller.h"
#include "features/approval/presentation/approval_presentation.h"

namespace ap = approval_presentation;

namespace {

// PURCHASE has labels in both languages, while RETURN has only Chinese, so asking for RETURN in
// English covers a code known to the dictionary but unlabelled in that language.
const DictEntries kTypes = {
    {"PURCHASE", {{"zh-CN", "采购审批"}, {"en-US", "Purchase"}}},
    {"RETURN", {{"zh-CN", "退货审批"}}},
};

// Only the type, reference and summary vary. The id and title are fixed, and the search check
// relies on the title containing "Budget". Steps and status keep their defaults.
ApprovalInfo request(const char* bizType, const char* ref, const char* summary) {
  ApprovalInfo info;
  info.id = 1;
  info.title = QStringLiteral("Monthly Budget");
  info.bizType = QString::fromUtf8(bizType);
  info.bizRef = QString::fromUtf8(ref);
  info.summary = QString::fromUtf8(summary);
  return info;
}

}  // namespace

// How requests are worded and coloured on the approvals pages.
class TestApprovalPresentation : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before each check, so a check that switches language cannot change the next one's
  // expected labels.
  void init() { AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN"))); }

  void typeLabel_data() {
    QTest::addColumn<QString>("bizType");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("detail");
    QTest::newRow("label, zh") << "PURCHASE"
                               << "zh_CN"
                               << "采购审批"
                               << "采购审批";
    QTest::newRow("label, en") << "PURCHASE"
                               << "en_US"
                               << "Purchase"
                               << "Purchase";
    // In that case the table shows nothing and the detail falls back to the raw code.
    QTest::newRow("no label in this language") << "RETURN"
                                               << "en_US"
                                               << ""
                                               << "RETURN";
    // "quotation" is absent from `kTypes`, yet the table is expected to show a fixed Chinese name
    // even in English, while the detail shows the code as given.
    QTest::newRow("fixed name, lower case, also in English") << "quotation"
                                                             << "en_US"
                                                             << "报价审批"
                                                             << "quotation";
    QTest::newRow("fixed name") << "CONTRACT"
                                << "zh_CN"
                                << "合同审批"
                                << "CONTRACT";
    QTest::newRow("unknown code") << "MISC"
                                  << "zh_CN"
                                  << ""
                                  << "MISC";
    // An empty code gives an empty table label and a dash on the detail page.
    QTest::newRow("none") << ""
                          << "zh_CN"
                          << ""
                          << "—";
  }
  void typeLabel() {
    QFETCH(QString, bizType);
    QFETCH(QString, locale);
    QFETCH(QString, table);
    QFETCH(QString, detail);
    QCOMPARE(ap::typeLabel(bizType, kTypes, locale), table);
    QCOMPARE(ap::detailTypeLabel(bizType, kTypes, locale), detail);
  }

  void statusPresentation_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QString>("detailText");
    QTest::addColumn<QRgb>("detailColor");
    // The table tag and the detail page use different colour sets, each compared as a full ARGB
    // value through `rgba()`.
    QTest::newRow("pending") << "PENDING"
                             << "待审批" << 0xFFFF8F1Fu << "待审批" << 0xFFFF9800u;
    QTest::newRow("approved") << "APPROVED"
                              << "已通过" << 0xFF00B578u << "已通过" << 0xFF4CAF50u;
    QTest::newRow("rejected") << "REJECTED"
                              << "已驳回" << 0xFFFA3535u << "已驳回" << 0xFFF44336u;
    QTest::newRow("cancelled") << "CANCELLED"
                               << "已撤销" << 0xFF8C8C8Cu << "已撤销" << 0xFF9E9E9Eu;
    // A status outside the four known ones gets an empty label with the grey of CANCELLED, while
    // the detail page shows the raw status text.
    QTest::newRow("other: empty grey tag, own text on the detail")
        << "ESCALATED"
        << "" << 0xFF8C8C8Cu << "ESCALATED" << 0xFF9E9E9Eu;
  }
  void statusPresentation() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QRgb, color);
    QFETCH(QString, detailText);
    QFETCH(QRgb, detailColor);
    QCOMPARE(ap::statusLabel(status), label);
    QCOMPARE(ap::statusColor(status).rgba(), color);
    QCOMPARE(ap::detailStatusText(status), detailText);
    QCOMPARE(ap::detailStatusColor(status).rgba(), detailColor);
  }

  void stepTag_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    // A single-step request shows no tag, so only multi-step requests read like "2/3" (current
    // step, then total).
    QTest::newRow("one step") << 1 << 1 << "";
    QTest::newRow("two of three") << 2 << 3 << "2/3";
  }
  void stepTag() {
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(QString, text);
    ApprovalInfo info;
    info.currentStep = current;
    info.totalSteps = total;
    QCOMPARE(ap::stepText(info), text);
  }

  void cardSubtitle_data() {
    QTest::addColumn<QString>("bizType");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("subtitle");
    // Reference and summary are trimmed. The label and reference join with " · " and the summary
    // goes on a second line: "采购审批 · PO-1" then "十箱".
    QTest::newRow("all three") << "PURCHASE"
                               << " PO-1 "
                               << " 十箱 "
                               << "采购审批 · PO-1\n十箱";
    // Only the dictionary supplies the subtitle's label, so the fixed name `typeLabel` gives
    // "quotation" is left out and just the reference remains.
    QTest::newRow("no label: only the dictionary counts") << "quotation"
                                                          << "Q-9"
                                                          << ""
                                                          << "Q-9";
    QTest::newRow("label only") << "PURCHASE"
                                << ""
                                << "  "
                                << "采购审批";
    // A blank reference and an unlabelled type drop out entirely, leaving no separator before the
    // summary.
    QTest::newRow("summary alone") << "MISC"
                                   << " "
                                   << " 十箱 "
                                   << "十箱";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "";
  }
  void cardSubtitle() {
    QFETCH(QString, bizType);
    QFETCH(QString, ref);
    QFETCH(QString, summary);
    QFETCH(QString, subtitle);
    const ApprovalInfo info = request(qPrintable(bizType), qPrintable(ref), qPrintable(summary));
    QCOMPARE(ap::cardSubtitle(info, kTypes, QStringLiteral("zh_CN")), subtitle);
  }

  // The narrow search looks at the title, the reference and the summary only.
  void searchFields_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("title, any case") << "budget" << true;
    QTest::newRow("reference") << "po-7" << true;
    QTest::newRow("summary") << "十箱" << true;
    QTest::newRow("the type's label is not searched") << "采购" << false;
    QTest::newRow("the type's code is not searched") << "purchase" << false;
    // An empty query matches every request.
    QTest::newRow("empty") << "" << true;
  }
  void searchFields() {
    QFETCH(QString, query);
    QFETCH(bool, found);
    // The request holds "Monthly Budget", "PO-7" and "十箱纸箱". "采购" occurs only in PURCHASE's label,
    // so that row expects no match.
    QCOMPARE(ap::matchesSearch(request("PURCHASE", "PO-7", "十箱纸箱"), query), found);
  }

  void theTableFromTheWideBreakpoint() {
    QVERIFY(!ApprovalPageController::usesTable(599));
    QVERIFY(ApprovalPageController::usesTable(600));
    // The boundary is 600 inclusive, and a NaN width chooses the cards.
    QVERIFY(!ApprovalPageController::usesTable(qQNaN()));
  }
};

QTEST_MAIN(TestApprovalPresentation)
#include "tst_approval_presentation.moc"
