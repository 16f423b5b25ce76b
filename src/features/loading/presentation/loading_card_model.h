#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "core/widgets/keyed_list_model.h"
#include "features/loading/domain/loading_models.h"

class ThemeController;

// The loading lists as cards, one row per list, updated in place; texts follow the language and
// status colours the theme on screen.
class LoadingCardModel : public KeyedListModel<LoadingListInfo, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The loading list page's controller owns its cards")

 public:
  enum Role {
    LoadingNumberRole = Qt::UserRole + 1,
    StatusLabelRole,
    StatusColorRole,
    WarehouseCodeRole,
    VehicleNoRole,
    DriverNameRole,
    CountsTextRole,
    HandoverTextRole,
  };

  explicit LoadingCardModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;
  // The theme whose colours the statuses take; the default light theme without one.
  void setTheme(ThemeController* theme);

 protected:
  qint64 keyOf(const LoadingListInfo& row) const override { return row.id; }
  QVariant roleData(const LoadingListInfo& row, int role) const override;

 private:
  QPointer<ThemeController> theme_;
};

// One dense row of a loading screen: a picking, a scanned picking or a key-value pair.
struct LoadingRow {
  qint64 key = 0;
  QString title;
  QString subtitle;
  QString trailing;
  bool operator==(const LoadingRow&) const = default;
};

// Rows of a loading screen's card, updated in place.
class LoadingRowsModel : public KeyedListModel<LoadingRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the loading page controllers")

 public:
  enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, TrailingRole };

  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const LoadingRow& row) const override { return row.key; }
  QVariant roleData(const LoadingRow& row, int role) const override;
};
