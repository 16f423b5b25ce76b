/*
 * Tests a list model that applies a new list of rows as row-level changes matched by key, so
 * selections and views stay on the same records. RowModel is a minimal subclass keyed by id.
 * rows() parses compact text such as "a b:done c", and text() prints the model back in the same
 * form, so a reload can be checked with one string comparison. The first test runs a table of
 * reloads under QAbstractItemModelTester and checks the contents, the current row, resets and
 * count changes. The second test loads a QML ListView over the model.
 */
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include "core/widgets/keyed_list_model.h"

namespace {

struct Row {
  QString id;
  QString status;
  bool operator==(const Row&) const = default;
};

class RowModel : public KeyedListModel<Row> {
  Q_OBJECT
 public:
  // Roles start after Qt::UserRole so they cannot collide with Qt's built-in roles; StatusRole is
  // Qt::UserRole + 2.
  enum Role { IdRole = Qt::UserRole + 1, StatusRole };
  // These are the names QML sees; the delegate in listViewKeepsItsCurrentRow requires "rowId".
  QHash<int, QByteArray> roleNames() const override {
    return {{IdRole, "rowId"}, {StatusRole, "status"}};
  }

 protected:
  // Rows of two lists are matched by id, so "a a b" holds a repeated key, and the table expects a
  // reset for it.
  QString keyOf(const Row& row) const override { return row.id; }
  QVariant roleData(const Row& row, int role) const override {
    if (role == IdRole || role == Qt::DisplayRole) return row.id;
    if (role == StatusRole) return row.status;
    return {};
  }
};

// "a b:done c" → rows a, b (status done), c.
QList<Row> rows(const QString& text) {
  QList<Row> out;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList parts = word.split(QLatin1Char(':'));
    // parts.value(1) yields an empty string when the word has no colon, so "a" becomes a row with
    // id a and no status.
    out.append({parts.at(0), parts.value(1)});
  }
  return out;
}

QString text(const RowModel& model) {
  QStringList out;
  for (const Row& row : model.rows())
    out << (row.status.isEmpty() ? row.id : row.id + QLatin1Char(':') + row.status);
  return out.join(QLatin1Char(' '));
}

}  // namespace

// A reload is applied row by row, so the rows a view knew keep their identity.
class TestKeyedListModel : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Any reload ends with exactly the new list, announced consistently (the model tester checks
  // every signal), and the current row stays on the same record while it is still listed.
  void reloadKeepsTheCurrentRecord_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("currentAfter");
    // The current row follows its record. For example, d sits at row 1 in "c d e", and after two
    // rows are inserted above it, it sits at row 3.
    QTest::newRow("inserted above") << "c d e"
                                    << "a b c d e"
                                    << "d" << 3;
    QTest::newRow("removed above") << "a b c d"
                                   << "c d"
                                   << "d" << 1;
    QTest::newRow("changed in place") << "a b c"
                                      << "a b:done c"
                                      << "b" << 1;
    // b moves from row 1 to row 3 while the count stays at 4, so no countChanged is expected.
    QTest::newRow("moved") << "a b c d"
                           << "d a c b"
                           << "b" << 3;
    QTest::newRow("mixed") << "a b c d e"
                           << "x c:new a y e"
                           << "e" << 4;
    // With no rows left, or no current row to begin with, the current index is invalid and its row
    // is -1.
    QTest::newRow("emptied") << "a b"
                             << ""
                             << "a" << -1;
    QTest::newRow("from empty") << ""
                                << "a b"
                                << "" << -1;
    QTest::newRow("repeated key: reset") << "a b"
                                         << "a a b"
                                         << "" << -1;
  }
  void reloadKeepsTheCurrentRecord() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, current);
    QFETCH(int, currentAfter);
    RowModel model;
    // The tester is attached before any rows are loaded, so it checks every signal of both
    // reloads.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rows(before));
    QItemSelectionModel selection(&model);
    if (!current.isEmpty())
      selection.setCurrentIndex(model.index(model.indexOfKey(current)),
                                QItemSelectionModel::SelectCurrent);
    // The spies start after the first load, so they count only the reload under test.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &KeyedListModelBase::countChanged);

    model.setRows(rows(after));
    QCOMPARE(text(model), after);
    QCOMPARE(selection.currentIndex().row(), currentAfter);
    QCOMPARE(resets.size(), QTest::currentDataTag() == QByteArray("repeated key: reset") ? 1 : 0);
    // The count signal fires once when the size changes and not at all when it stays the same.
    QCOMPARE(counts.size(), rows(before).size() == rows(after).size() ? 0 : 1);
    if (currentAfter >= 0) QVERIFY(selection.isSelected(model.index(currentAfter)));
  }

  // A QML list over the model keeps its current record when rows arrive above it.
  void listViewKeepsItsCurrentRow() {
    RowModel model;
    model.setRows(rows("c d e"));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nListView { width: 200; height: 400; property var rows\n"
        "  model: rows; currentIndex: 1\n"
        "  delegate: Text { required property string rowId; text: rowId; height: 20 } }",
        QUrl());
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{"rows", QVariant::fromValue(&model)}}));
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("currentIndex").toInt(), 1);
    model.setRows(rows("a b c d e"));
    // Forcing a layout makes the view create the delegate for its current row before currentItem
    // is read.
    QMetaObject::invokeMethod(view.get(), "forceLayout");
    // Index 1 held d; two rows inserted above it move it to 3.
    QCOMPARE(view->property("currentIndex").toInt(), 3);
    auto* item = view->property("currentItem").value<QQuickItem*>();
    QVERIFY(item);
    QCOMPARE(item->property("text").toString(), QStringLiteral("d"));
  }
};

QTEST_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
