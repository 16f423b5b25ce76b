/*
 * An in-memory store of JSON records in named collections, with ids kept as decimal text. load
 * seeds the collections and keeps lastId_ at the highest id it has seen. insert stamps an id and
 * createdAt, and update replaces a record by id and stamps updatedAt. listPage lists a collection
 * newest first, narrows it by the JSON conditions in the 'query' and then the 'filter' parameter
 * through filtered and matches, and cuts a page with page.
 */
#include "support/fake_server/fake_store.h"

#include <QDateTime>
#include <QJsonDocument>
#include <stdexcept>

namespace {

QString textOf(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::String:
      return v.toString();
    case QJsonValue::Double:
      // Whole numbers are rendered without a decimal point, so an id stored as the number 7 and
      // one queried as the string "7" compare equal as text.
      return QString::number(v.toInteger(), 10);
    case QJsonValue::Bool:
      return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
      // Null, arrays, objects and missing fields all read as empty text.
      return QString();
  }
}

// Orders both values as int64 only when both parse; otherwise it returns false and leaves *order
// untouched, so the caller falls back to text order.
bool compareNumbers(const QString& a, const QString& b, int* order) {
  bool okA = false, okB = false;
  const qint64 x = a.toLongLong(&okA), y = b.toLongLong(&okB);
  if (!okA || !okB) return false;
  *order = x < y ? -1 : (x > y ? 1 : 0);
  return true;
}

bool matches(const QJsonObject& record, const QString& key, const QJsonValue& expected) {
  static const QStringList ops = {"icontains", "contains", "in", "ne", "gte", "gt", "lte", "lt"};
  QString field = key, op;
  // A key like "qty__gte" splits into field "qty" and operator "gte". An unknown suffix, or "__"
  // at the very start, leaves the whole key as the field name, which means equality.
  const qsizetype cut = key.lastIndexOf(QStringLiteral("__"));
  if (cut > 0 && ops.contains(key.mid(cut + 2))) {
    field = key.left(cut);
    op = key.mid(cut + 2);
  }
  const QString actual = textOf(record.value(field));
  // 'in' expects an array; any other expected value reads as an empty array and matches nothing.
  if (op == QLatin1String("in")) {
    for (const QJsonValue& v : expected.toArray())
      if (textOf(v) == actual) return true;
    return false;
  }
  const QString want = textOf(expected);
  if (op == QLatin1String("icontains")) return actual.contains(want, Qt::CaseInsensitive);
  if (op == QLatin1String("contains")) return actual.contains(want);
  if (op == QLatin1String("ne")) return actual != want;
  if (op.isEmpty()) return actual == want;
  int order = 0;
  // For example, "9" against "10" compares as numbers, giving 9 < 10; "b" against "a" falls back
  // to text order.
  if (!compareNumbers(actual, want, &order)) order = QString::compare(actual, want);
  if (op == QLatin1String("gt")) return order > 0;
  if (op == QLatin1String("gte")) return order >= 0;
  if (op == QLatin1String("lt")) return order < 0;
  // Only 'lte' can reach here, since every other listed operator has already returned.
  return order <= 0;  // lte
}

}  // namespace

qint64 FakeStore::idOf(const QJsonObject& record) {
  // A missing or non-numeric id reads as 0.
  return textOf(record.value(QStringLiteral("id"))).toLongLong();
}

QString FakeStore::now() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

void FakeStore::load(const QJsonObject& data) {
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (!it.value().isArray()) {
      throw std::runtime_error("sample data: " + it.key().toStdString() + " is not a list");
    }
    // operator[] reuses an existing collection, so loading again appends to it rather than
    // replacing it.
    QList<QJsonObject>& list = collections_[it.key()];
    for (const QJsonValue& v : it.value().toArray()) {
      const QJsonObject record = v.toObject();
      lastId_ = std::max(lastId_, idOf(record));
      list << record;
    }
  }
}

QJsonArray FakeStore::all(const QString& collection) const {
  QJsonArray out;
  for (const QJsonObject& r : collections_.value(collection)) out.append(r);
  return out;
}

std::optional<QJsonObject> FakeStore::find(const QString& collection, qint64 id) const {
  for (const QJsonObject& r : collections_.value(collection))
    if (idOf(r) == id) return r;
  return std::nullopt;
}

std::optional<QJsonObject> FakeStore::findBy(const QString& collection, const QString& key,
                                             const QString& value) const {
  for (const QJsonObject& r : collections_.value(collection))
    if (textOf(r.value(key)) == value) return r;
  return std::nullopt;
}

bool FakeStore::update(const QString& collection, const QJsonObject& record) {
  // operator[] creates an empty collection for an unknown name, so update then finds nothing and
  // returns false.
  QList<QJsonObject>& list = collections_[collection];
  for (QJsonObject& r : list) {
    if (idOf(r) == idOf(record)) {
      r = record;
      r.insert(QStringLiteral("updatedAt"), now());
      return true;
    }
  }
  return false;
}

qsizetype FakeStore::removeBy(const QString& collection, const QString& key, const QString& value) {
  // Returns how many records were removed; an unknown collection is created empty and gives 0.
  return collections_[collection].removeIf(
      [&](const QJsonObject& r) { return r.value(key).toVariant().toString() == value; });
}

QJsonObject FakeStore::insert(const QString& collection, QJsonObject record, bool oldest) {
  // Any id or createdAt the caller set is overwritten, and the id is stored as decimal text.
  record.insert(QStringLiteral("id"), QString::number(nextId()));
  record.insert(QStringLiteral("createdAt"), now());
  // `oldest` puts the record at the front, which listPage, reading from the back, shows last.
  if (oldest)
    collections_[collection].prepend(record);
  else
    collections_[collection] << record;
  return record;
}

std::optional<QJsonArray> FakeStore::filtered(const QJsonArray& records, const QString& queryText,
                                              FakeSaid* error) const {
  // A blank query keeps every record. Text that is not a JSON object sets *error and returns
  // absent, so error must point somewhere whenever the text may be non-blank.
  if (queryText.trimmed().isEmpty()) return records;
  const QJsonDocument doc = QJsonDocument::fromJson(queryText.toUtf8());
  if (!doc.isObject()) {
    *error = {QStringLiteral("查询条件必须是 JSON 对象"),
              QStringLiteral("query must be a JSON object")};
    return std::nullopt;
  }
  const QJsonObject conditions = doc.object();
  QJsonArray out;
  for (const QJsonValue& v : records) {
    const QJsonObject r = v.toObject();
    bool ok = true;
    // Every condition must hold, and the loop stops at the first one that fails.
    for (auto it = conditions.begin(); ok && it != conditions.end(); ++it)
      ok = matches(r, it.key(), it.value());
    if (ok) out.append(r);
  }
  return out;
}

QJsonObject FakeStore::page(const QJsonArray& records, const QUrlQuery& query) {
  const bool noPaging = query.queryItemValue(QStringLiteral("noPaging")) == QLatin1String("true");
  // Pages count from 1, and page 0, a negative page or a missing page means the first. A missing
  // or non-positive pageSize means 20. For example, page 3 with pageSize 20 starts at index 40.
  const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
  int size = query.queryItemValue(QStringLiteral("pageSize")).toInt();
  if (size <= 0) size = 20;
  QJsonArray items;
  if (noPaging) {
    items = records;
  } else {
    // A page past the end gives empty items, while total is always the whole filtered count, sent
    // as a string.
    for (qsizetype i = qsizetype(page - 1) * size; i < records.size() && items.size() < size; ++i)
      items.append(records[i]);
  }
  return {{"items", items}, {"total", QString::number(records.size())}};
}

std::optional<QJsonObject> FakeStore::listPage(const QString& collection, const QUrlQuery& query,
                                               FakeSaid* error) const {
  QJsonArray newestFirst;
  const QList<QJsonObject>& list = collections_.value(collection);
  for (auto it = list.rbegin(); it != list.rend(); ++it) newestFirst.append(*it);
  QJsonArray rows = newestFirst;
  // The two parameters apply one after the other, so a record must satisfy both; the first
  // malformed one aborts the listing with its error.
  for (const char* key : {"query", "filter"}) {
    const QString text = query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    auto narrowed = filtered(rows, text, error);
    if (!narrowed) return std::nullopt;
    rows = *narrowed;
  }
  return page(rows, query);
}
