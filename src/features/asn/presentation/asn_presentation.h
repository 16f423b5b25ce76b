#pragma once

#include <QColor>
#include <QString>
#include <optional>

// How the notice screens show what a notice holds.
namespace asn_presentation {

// The status chip of a notice: the status's catalog text and colour; "—" in grey for a notice
// without status (and the wire text in grey for one this client does not know).
struct StatusLook {
  QString text;
  QColor colour;
  bool operator==(const StatusLook&) const = default;
};
StatusLook statusLook(const std::optional<QString>& status);

}  // namespace asn_presentation
