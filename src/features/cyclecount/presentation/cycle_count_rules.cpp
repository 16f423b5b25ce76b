/*
 * Implements the cycle-count page's rules as free functions over plain CountPlanInfo and
 * CountTaskInfo values: picking and labelling plans, mapping submit message keys, rebuilding the
 * task list after a count, building a task's meta line, reading a typed count and previewing its
 * variance, choosing tones and colours, and resolving a scanned SKU to a task. Nothing is kept
 * between calls; each function builds its result from its arguments. bookLine and variancePreview
 * read the book quantity only through shownBook. Variances come from a checked subtraction, so a
 * difference beyond 64 bits never wraps.
 */
#include "features/cyclecount/presentation/cycle_count_rules.h"

#include <algorithm>

#include "core/errors/saved_for_later.h"
#include "core/input/whole_number.h"
#include "core/themes/status_palette.h"
#include "l10n/s.h"

namespace count_rules {

namespace {
// A middle dot with a space on each side, joining the parts of taskMeta's line.
const QString kSeparator = QStringLiteral(" \u00B7 ");
}  // namespace

// Returns a copy of the first plan, in list order, whose inProgress() holds; a list with none
// gives nullopt.
std::optional<CountPlanInfo> firstInProgress(const QList<CountPlanInfo>& plans) {
  for (const CountPlanInfo& plan : plans)
    if (plan.inProgress()) return plan;
  return std::nullopt;
}

QList<CountPlanInfo> inProgress(const QList<CountPlanInfo>& plans) {
  QList<CountPlanInfo> out;
  for (const CountPlanInfo& plan : plans)
    if (plan.inProgress()) out << plan;
  return out;
}

// A linear search; with duplicate ids the first match in list order wins.
std::optional<CountPlanInfo> planById(const QList<CountPlanInfo>& plans, qint64 id) {
  for (const CountPlanInfo& plan : plans)
    if (plan.id == id) return plan;
  return std::nullopt;
}

// For example, plan number "CC-0001", name "Monthly", 3 counted of 12 gives "CC-0001 — Monthly
// (3/12)".
QString planLabel(const CountPlanInfo& plan) {
  return QStringLiteral("%1 \u2014 %2 (%3/%4)")
      .arg(plan.planNumber, plan.name)
      .arg(plan.countedTasks)
      .arg(plan.totalTasks);
}

// True for the two offline-queue keys and the server-unavailable key shared with SavedForLater;
// messageTextKey lists all three among its known keys.
bool isQueuedKey(const QString& key) {
  return key == QLatin1String("countQueuedOffline") || key == QLatin1String("countQueuedBehind") ||
         key == SavedForLater::serverUnavailableKey();
}

QString messageTextKey(const QString& key) {
  static const QStringList known = {
      QStringLiteral("countRejected"),     QStringLiteral("countUnauthorized"),
      QStringLiteral("countNetwork"),      QStringLiteral("countQueuedOffline"),
      QStringLiteral("countQueuedBehind"), SavedForLater::serverUnavailableKey(),
      QStringLiteral("countUnknown"),      QStringLiteral("countSubmitted")};
  // Any key outside the list is shown with the countUnknown text.
  return known.contains(key) ? key : QStringLiteral("countUnknown");
}

// Copies the tasks in order. A task whose id is taskId is left out when pendingOnly is set, or
// otherwise rewritten as counted. Every task with that id is handled this way, and with no match
// the copy equals the input.
QList<CountTaskInfo> markedCounted(const QList<CountTaskInfo>& tasks, qint64 taskId,
                                   qint64 countedQty, bool pendingOnly) {
  QList<CountTaskInfo> out;
  for (CountTaskInfo task : tasks) {
    if (task.id == taskId) {
      // Leaving the task out, rather than marking it, keeps a pending-only list to pending tasks.
      if (pendingOnly) continue;
      task.status = count_status::kCounted;
      task.countedQty = countedQty;
      qint64 variance = 0;
      // variance = counted − expected, so counted 12 against expected 10 stores +2; a subtraction
      // that overflows 64 bits stores 0 instead of a wrapped value.
      task.varianceQty =
          __builtin_sub_overflow(countedQty, task.expectedQty, &variance) ? 0 : variance;
    }
    out << task;
  }
  return out;
}

QString locationText(const CountTaskInfo& task) {
  return task.locationName.isEmpty() ? QStringLiteral("#") + QString::number(task.locationId)
                                     : task.locationName;
}

std::optional<qint64> shownBook(const CountTaskInfo& task) {
  if (task.blind) return std::nullopt;
  return task.expectedQty;
}

// Starts from the location and bookLine. It then appends either the queued count, but only for a
// pending task with a `waiting` value, or the stored count of a counted task. A zero variance adds
// no bracket, so counted 10 against book 10 reads "... Counted: 10".
QString taskMeta(const CountTaskInfo& task, std::optional<qint64> waiting) {
  const S& s = S::of();
  QString meta = locationText(task) + kSeparator + bookLine(task);
  if (waiting && task.isPending()) {
    meta += kSeparator + s.countStatusCounted() + QStringLiteral(": ") + QString::number(*waiting) +
            kSeparator + s.waitingToSend();
  } else if (task.isCounted()) {
    meta += kSeparator + s.countStatusCounted() + QStringLiteral(": ") +
            QString::number(task.countedQty);
    if (task.varianceQty != 0)
      meta += QStringLiteral(" (") + signedText(task.varianceQty) + QStringLiteral(")");
  }
  return meta;
}

// A blind task gets the blind tag whether or not it is counted, because shownBook gives it no book
// quantity in either case.
QString bookLine(const CountTaskInfo& task) {
  const std::optional<qint64> book = shownBook(task);
  if (!book) return S::of().countBlindTag();
  return S::of().countExpected() + QStringLiteral(": ") + QString::number(*book);
}

// Zero is a valid count; a negative number, or text typedAmount cannot read, gives none.
std::optional<qint64> countedQuantity(const QString& text) {
  const std::optional<qint64> n = input::typedAmount(text).value;
  if (!n || *n < 0) return std::nullopt;
  return n;
}

// Unlike countedQuantity, a negative typed number is not refused here: "-3" against book 10
// previews -13.
std::optional<qint64> variancePreview(const CountTaskInfo& task, const QString& countedText) {
  const std::optional<qint64> book = shownBook(task);
  if (!book) return std::nullopt;
  const std::optional<qint64> n = input::typedAmount(countedText).value;
  if (!n) return std::nullopt;
  qint64 variance = 0;
  // Typed 12 against book 10 gives 2; an overflow gives none rather than a wrapped value.
  if (__builtin_sub_overflow(*n, *book, &variance)) return std::nullopt;
  return variance;
}

// Only positive values get a "+"; QString::number already writes "-" for negatives, and zero stays
// "0".
QString signedText(qint64 value) {
  return value > 0 ? QStringLiteral("+") + QString::number(value) : QString::number(value);
}

CountVarianceTone::Tone toneOf(qint64 variance) {
  if (variance < 0) return CountVarianceTone::Negative;
  if (variance > 0) return CountVarianceTone::Positive;
  return CountVarianceTone::Neutral;
}

CountVarianceTone::Tone markTone(const CountTaskInfo& task) {
  return task.isCounted() ? toneOf(task.varianceQty) : CountVarianceTone::Neutral;
}

// Uses fixed palette colours that do not follow the theme; rowMarkColor is the themed counterpart.
QColor markColor(const CountTaskInfo& task) {
  if (!task.isCounted()) return StatusPalette::of(StatusPalette::Grey);
  return StatusPalette::of(task.varianceQty != 0 ? StatusPalette::Orange : StatusPalette::Green);
}

QColor rowMarkColor(const CountTaskInfo& task, const ThemeController* theme) {
  if (!task.isCounted()) return StatusPalette::of(StatusPalette::ThemeTextTertiary, theme);
  return StatusPalette::of(
      task.varianceQty != 0 ? StatusPalette::ThemeWarning : StatusPalette::ThemeSuccess, theme);
}

// Neutral breaks out of the switch to the tertiary text colour, and so does any value outside the
// three tones.
QColor varianceColor(CountVarianceTone::Tone tone, const ThemeController* theme) {
  switch (tone) {
    case CountVarianceTone::Negative:
      return StatusPalette::of(StatusPalette::ThemeWarning, theme);
    case CountVarianceTone::Positive:
      return StatusPalette::of(StatusPalette::ThemeSuccess, theme);
    case CountVarianceTone::Neutral:
      break;
  }
  return StatusPalette::of(StatusPalette::ThemeTextTertiary, theme);
}

// Only the neutral tone has a text colour of its own; short and over reuse the box colour from
// varianceColor.
QColor varianceTextColor(CountVarianceTone::Tone tone, const ThemeController* theme) {
  if (tone == CountVarianceTone::Neutral)
    return StatusPalette::of(StatusPalette::ThemeTextSecondary, theme);
  return varianceColor(tone, theme);
}

// Walks the tasks in list order and compares each SKU exactly with the trimmed code. A pending
// task with a queued count sets waits and is passed over. The first pending task without one
// becomes select and clears waits. Example: for the SKU's tasks [pending with a queued count,
// counted, pending], the first sets waits, the counted one is skipped because it is not first, and
// the third is selected.
Located locate(const QList<CountTaskInfo>& tasks, const QString& code,
               const QSet<qint64>& waiting) {
  Located out;
  const QString sku = code.trimmed();
  // A blank code leaves ignored true and every other field at its default.
  if (sku.isEmpty()) return out;
  out.ignored = false;
  for (const CountTaskInfo& task : tasks) {
    if (task.skuCode != sku) continue;
    const bool first = !out.matched;
    out.matched = true;
    if (task.isPending() && waiting.contains(task.id)) {
      // Counted already, not yet sent: a second count would only overwrite the first.
      out.waits = true;
      continue;
    }
    if (task.isPending()) {
      out.select = task;
      out.waits = false;
      break;
    }
    // The first task of the SKU is not pending: nothing is selected, as without a queue.
    if (first) break;
  }
  return out;
}

// Adds one for each pending task of this plan whose id is in `waiting`, then caps the sum at the
// larger of total and counted. A counted figure above the total is therefore never lowered.
// Counted 3 of 12 with two waiting gives 5; counted 11 of 12 with two waiting gives 12.
int countedWithWaiting(const CountPlanInfo& plan, const QList<CountTaskInfo>& tasks,
                       const QSet<qint64>& waiting) {
  int more = 0;
  for (const CountTaskInfo& task : tasks)
    if (task.planId == plan.id && task.isPending() && waiting.contains(task.id)) ++more;
  return std::min(plan.countedTasks + more, std::max(plan.totalTasks, plan.countedTasks));
}

}  // namespace count_rules
