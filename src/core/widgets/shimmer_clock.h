#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantAnimation>

class QQmlEngine;
class QJSEngine;

// The one shimmer of the skeleton placeholders: every box reads the same phase, so all of them
// sweep together. The sweep runs only while at least one box is shown (boxes `attach` when they
// appear and `detach` when they go) and follows Qt's animation driver.
class ShimmerClock : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // 0 → 1 over one sweep, then again.
  Q_PROPERTY(qreal phase READ phase NOTIFY phaseChanged)

 public:
  static constexpr int kPeriodMs = 1500;

  explicit ShimmerClock(QObject* parent = nullptr);

  qreal phase() const { return phase_; }
  bool running() const { return animation_.state() == QAbstractAnimation::Running; }
  Q_INVOKABLE void attach();
  Q_INVOKABLE void detach();

  // QML's ShimmerClock: one per engine, owned by the engine.
  static ShimmerClock* create(QQmlEngine* qml, QJSEngine* js);

 Q_SIGNALS:
  void phaseChanged();

 private:
  QVariantAnimation animation_;
  qreal phase_ = 0;
  int users_ = 0;
};
