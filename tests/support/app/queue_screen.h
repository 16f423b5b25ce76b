#pragma once

#include <QtTest>

#include "support/app/demo_app_window.h"

// The application's window over the demo server with every key start-up registers and an
// offline queue of its own, wide and in English: the window of the tests of what the pages read
// after the queue has sent what waited.
struct QueueScreen : DemoAppWindow {
  QueueScreen()
      : DemoAppWindow(1280, 760, Brightness::Light, QStringLiteral("en_US"),
                      [this](DemoClient& c) { prepareAsStartup(c); }) {}

  QJsonObject row(const QString& table, const QString& member, const QString& value) {
    return client.server().store().findBy(table, member, value).value_or(QJsonObject());
  }
  QString textOf(const QString& name) const {
    QQuickItem* item = present(name);
    return item ? item->property("text").toString() : QString();
  }
  // Waits until the item of that name shows `text`, and the window is at rest.
  bool showsText(const QString& name, const QString& text) {
    return QTest::qWaitFor([&] { return textOf(name) == text; }, kWaitMs) && idle();
  }
};

// Runs a posting that the server cannot take, which the offline queue keeps.
template <class T>
void queued(QCoro::Task<T> posting) {
  try {
    awaitTask(std::move(posting));
  } catch (...) {
    return;
  }
  QFAIL("the posting went through");
}
