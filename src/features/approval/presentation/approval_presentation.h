#pragma once

#include <QColor>
#include <QString>

#include "features/approval/domain/approval_models.h"
#include "features/dict/domain/dict_models.h"

// How approval requests are worded and coloured on the pages. Texts come from the catalog in the
// current language; the colours are fixed and do not follow the theme.
namespace approval_presentation {

// The list's status tag: the status's text (empty for a status outside the four) and colour.
QString statusLabel(const QString& status);
QColor statusColor(const QString& status);
// The detail page's status chip: the status's text (the status itself outside the four) and its
// colour.
QString detailStatusText(const QString& status);
QColor detailStatusColor(const QString& status);
// The step tag's colour.
QColor stepColor();
// The list's approve (filled) and reject (outlined) buttons; the detail page's reject text.
QColor approveColor();
QColor rejectColor();
QColor detailRejectColor();

// "2/3" for a request of several steps; empty for a single step.
QString stepText(const ApprovalInfo& info);
// The chip text of a filter.
QString filterLabel(ApprovalFilter filter);

// The table's business type: the dictionary label in `localeName`, else a fixed name of the
// well-known codes (any letter case), else empty.
QString typeLabel(const QString& bizType, const DictEntries& entries, const QString& localeName);
// The detail page's business type: "—" for none, else the dictionary label, else the code.
QString detailTypeLabel(const QString& bizType, const DictEntries& entries,
                        const QString& localeName);
// The card's second line: the dictionary label and the reference joined by " · ", then the
// summary on a line of its own; the summary alone when there is neither label nor reference.
QString cardSubtitle(const ApprovalInfo& info, const DictEntries& entries,
                     const QString& localeName);

// Whether the title, reference or summary contains `query` (compared in lower case); every
// request matches an empty query.
bool matchesSearch(const ApprovalInfo& info, const QString& query);

}  // namespace approval_presentation
