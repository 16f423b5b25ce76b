#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

#include "features/cyclecount/domain/count_models.h"

class ThemeController;

// The decisions of the cycle-count page: wording, the counted-quantity rule, the variance and
// its tone, locating a task by SKU, and how a counted task looks before it is read again.
// How a variance (or a counted task) is coloured: no difference, short, over.
class CountVarianceTone : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("An enumeration")
 public:
  enum Tone { Neutral, Negative, Positive };
  Q_ENUM(Tone)
};

namespace count_rules {

std::optional<CountPlanInfo> firstInProgress(const QList<CountPlanInfo>& plans);
QList<CountPlanInfo> inProgress(const QList<CountPlanInfo>& plans);
std::optional<CountPlanInfo> planById(const QList<CountPlanInfo>& plans, qint64 id);
// "CC-0001 — 月度盘点 (3/12)".
QString planLabel(const CountPlanInfo& plan);

// The message keys that say the count was kept in the offline queue.
bool isQueuedKey(const QString& key);
// The catalog key of the text a message key is shown with; unknown keys as "countUnknown".
QString messageTextKey(const QString& key);

// The tasks with `taskId` shown as counted with `countedQty` (and the variance it makes), or
// left out when only pending tasks are listed.
QList<CountTaskInfo> markedCounted(const QList<CountTaskInfo>& tasks, qint64 taskId,
                                   qint64 countedQty, bool pendingOnly);

// The book quantity the page may show of a task: none for a blind task, whose counter counts
// without knowing it. Every text and figure that would reveal it goes through here.
std::optional<qint64> shownBook(const CountTaskInfo& task);
// The location: its name, or "#" and its id when it has none.
QString locationText(const CountTaskInfo& task);
// "A-01-02 · Book qty: 10 · Counted: 12 (+2)"; a blind task shows the blind tag instead of the
// book quantity. A pending task whose count of `waiting` waits in the offline queue reads
// "A-01-02 · Book qty: 10 · Counted: 12 · waiting to send".
QString taskMeta(const CountTaskInfo& task, std::optional<qint64> waiting = std::nullopt);
// The book quantity line of the dialog and the panel ("Book qty: 10"); the blind tag for a blind
// task that is not yet counted.
QString bookLine(const CountTaskInfo& task);

// A counted quantity as typed: a whole number of 0 or more within the typed amount's limit
// (input::typedAmount).
std::optional<qint64> countedQuantity(const QString& text);
// The variance the typed quantity would make; none for a blind task, for text that is no whole
// number within the typed amount's limit, and for a difference beyond 64 bits.
std::optional<qint64> variancePreview(const CountTaskInfo& task, const QString& countedText);
// "+2", "0", "-2".
QString signedText(qint64 value);
CountVarianceTone::Tone toneOf(qint64 variance);
// The tone of a task's status mark: counted tasks by their variance, others neutral.
CountVarianceTone::Tone markTone(const CountTaskInfo& task);
// The narrow list's counted mark: orange with a variance, green without, grey for other states.
QColor markColor(const CountTaskInfo& task);
// The wide list's status mark, in the theme on screen: the warning colour for a counted task with
// a variance, the success colour for one without, the tertiary text colour for other states.
QColor rowMarkColor(const CountTaskInfo& task, const ThemeController* theme);
// The panel's variance, in the theme on screen: the box's colour (the tertiary text colour without
// a difference, the warning colour when short, the success colour when over) and its text's (the
// secondary text colour without a difference, else the box's).
QColor varianceColor(CountVarianceTone::Tone tone, const ThemeController* theme);
QColor varianceTextColor(CountVarianceTone::Tone tone, const ThemeController* theme);

// What a scan of a SKU finds in the task list.
struct Located {
  bool ignored = true;  // the code was blank: nothing happens
  bool matched = false;
  // The first task with the SKU, in list order, when it is pending: it becomes the selected one.
  // Pending tasks whose count waits in the offline queue are passed over.
  std::optional<CountTaskInfo> select;
  // Nothing was selected because the SKU's pending tasks all have a count waiting.
  bool waits = false;
};
Located locate(const QList<CountTaskInfo>& tasks, const QString& code,
               const QSet<qint64>& waiting = {});
// The plan's counted number with the pending tasks among `tasks` whose count waits in the offline
// queue counted in (never beyond the plan's total).
int countedWithWaiting(const CountPlanInfo& plan, const QList<CountTaskInfo>& tasks,
                       const QSet<qint64>& waiting);

}  // namespace count_rules
