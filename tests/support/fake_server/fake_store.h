#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <optional>

#include "support/fake_server/fake_http.h"

// The demo server's in-memory data: named collections of JSON records with int64 "id"s (sent as
// decimal text, as the real server does). Nothing is persisted between runs.
class FakeStore {
 public:
  // Loads {"collection": [records...], ...}; throws std::runtime_error on a malformed file.
  void load(const QJsonObject& data);

  QJsonArray all(const QString& collection) const;
  QStringList collectionNames() const { return collections_.keys(); }
  std::optional<QJsonObject> find(const QString& collection, qint64 id) const;
  // The first record whose `key` has the text `value`.
  std::optional<QJsonObject> findBy(const QString& collection, const QString& key,
                                    const QString& value) const;
  // Replaces the record with the same id; returns false when there is none.
  bool update(const QString& collection, const QJsonObject& record);
  // Removes the records whose `key` has the text `value`; answers how many went.
  qsizetype removeBy(const QString& collection, const QString& key, const QString& value);
  // Adds a record with a new id (and createdAt) and returns it; `oldest` puts it before every
  // record there (last in the newest-first lists).
  QJsonObject insert(const QString& collection, QJsonObject record, bool oldest = false);
  qint64 nextId() { return ++lastId_; }

  // A list page as the server answers it: {"items": [...], "total": "<n>"}. Reads the paging
  // parameters (page, pageSize, noPaging) and the JSON "query"/"filter" texts: each key names a
  // field, optionally with an operator suffix (__icontains, __contains, __in, __ne, __gt, __gte,
  // __lt, __lte); a plain key compares text forms. Newest records first.
  // Gives absent with `error` set when the query text is not a JSON object.
  std::optional<QJsonObject> listPage(const QString& collection, const QUrlQuery& query,
                                      FakeSaid* error) const;
  std::optional<QJsonArray> filtered(const QJsonArray& records, const QString& queryText,
                                     FakeSaid* error) const;
  static QJsonObject page(const QJsonArray& records, const QUrlQuery& query);

  static qint64 idOf(const QJsonObject& record);
  static QString now();

 private:
  QHash<QString, QList<QJsonObject>> collections_;
  qint64 lastId_ = 1000;
};
