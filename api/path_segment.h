#pragma once

#include <QStringView>

namespace wire {

// Whether `text` can travel as one path segment: not empty, "." or "..", which would address
// another resource. A look-up by such a text finds nothing.
inline bool isPathSegment(QStringView text) {
  return !text.isEmpty() && text != u"." && text != u"..";
}

}  // namespace wire
