/*
 * Starts compiling each added QML document asynchronously on the engine and keeps its component,
 * so the engine keeps the compiled document; `ready` waits on every kept component's status
 * changes until none is still loading.
 */
#include "core/bootstrap/qml_document_preloader.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

#include "core/async/co_guard.h"

QmlDocumentPreloader::QmlDocumentPreloader(QQmlEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {}

QmlDocumentPreloader::~QmlDocumentPreloader() = default;

void QmlDocumentPreloader::add(const QUrl& url) {
  if (url.isEmpty()) return;
  // A linear search by address, so adding the same address twice starts one compile only.
  for (const QQmlComponent* component : std::as_const(components_))
    if (component->url() == url) return;
  // The component is a child of the preloader, so it lives, and the compiled document stays held,
  // until the preloader goes.
  components_ << new QQmlComponent(&engine_, url, QQmlComponent::Asynchronous, this);
}

bool QmlDocumentPreloader::isLoading() const {
  for (const QQmlComponent* component : components_)
    if (component->isLoading()) return true;
  return false;
}

QCoro::Task<void> QmlDocumentPreloader::ready() {
  const CoGuard guard(this);
  // The size is read again on each turn, so documents added while waiting are waited for too.
  for (int i = 0; guard && i < components_.size(); ++i) {
    // Guarded, since a component may be destroyed while the coroutine waits on it.
    QPointer<QQmlComponent> component = components_.at(i);
    while (component && component->isLoading())
      co_await qCoro(component.data(), &QQmlComponent::statusChanged);
  }
}
