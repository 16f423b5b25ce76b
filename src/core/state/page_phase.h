#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// What a page's body shows: its progress indicator, its failure (with a retry) or its content.
// Holders hand it to QML as an enumeration (`PagePhase.Loading`), never as a text.
namespace PagePhase {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Loading, Failure, Ready };
Q_ENUM_NS(Kind)

}  // namespace PagePhase
