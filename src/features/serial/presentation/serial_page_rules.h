#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/themes/status_palette.h"
#include "features/serial/domain/serial_info.h"

// The serial look-up page's decisions, as plain functions. Colours are the status palette's.
namespace serial_rules {

// The status's text, "-" without a status (an unknown wire value reads as "-" too).
QString statusText(const std::optional<QString>& status);
StatusPalette::Color statusTone(const std::optional<QString>& status);

// One line of a record view: a label and its value, or a timeline node's title and detail.
struct Line {
  QString key;  // names the line in its list
  QString label;
  QString value;
  // A timeline node's colour; none: the theme's accent (the current node).
  std::optional<StatusPalette::Color> tone;

  friend bool operator==(const Line&, const Line&) = default;
};

// The narrow record card below its heading: SKU, lot (when the record has one), warehouse, then
// location, notice and picking when their ids are above 0.
QList<Line> cardLines(const SerialInfo& info);
// The archive card's label-value rows: SKU, lot (when present), warehouse, location as "#id"
// (when above 0).
QList<Line> archiveRows(const SerialInfo& info);
// The timeline, newest first: the current status, and the inbound registration when the record
// came in through a notice.
QList<Line> timeline(const SerialInfo& info);

// The link lines of the archive card ("Source ASN: 12", "Picking: 9"), empty when the id is 0.
QString asnLinkText(const SerialInfo& info);
QString pickingLinkText(const SerialInfo& info);
// Where the links go.
QString asnLocation(const SerialInfo& info);
QString pickingLocation();

// The look-up history after `found` was looked up: one entry per id, newest first.
QList<SerialInfo> withLookUp(QList<SerialInfo> history, const SerialInfo& found);

}  // namespace serial_rules
