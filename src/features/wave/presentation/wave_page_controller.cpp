#include "features/wave/presentation/wave_page_controller.h"

#include "core/async/detached.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

WavePageController::WavePageController(QObject* parent) : QObject(parent) {
  // The chips' labels are texts of the catalog.
  connect(&S::of(), &S::languageChanged, this, &WavePageController::rebuild);
  rebuild();
}

void WavePageController::setCubit(WaveCubit* cubit) {
  if (cubit == cubit_) return;
  if (cubit_) disconnect(cubit_, nullptr, this, nullptr);
  cubit_ = cubit;
  if (cubit_) connect(cubit_, &StateHolder::stateChanged, this, &WavePageController::rebuild);
  rebuild();
  Q_EMIT cubitChanged();
}

QString WavePageController::body() const {
  if (!cubit_ || cubit_->loading()) return QStringLiteral("loading");
  return std::holds_alternative<WaveListReady>(cubit_->state()) ? QStringLiteral("list")
                                                                : QStringLiteral("none");
}

QColor WavePageController::pendingColor() {
  return wave_presentation::pendingColor();
}

QColor WavePageController::completedColor() {
  return wave_presentation::completedColor();
}

void WavePageController::chooseFilter(const QString& status) {
  if (status == statusFilter_) return;
  statusFilter_ = status;
  rebuild();
  Q_EMIT filtersChanged();
}

void WavePageController::setSearch(const QString& typed) {
  const QString query = wave_presentation::normalizedQuery(typed);
  if (query == query_) return;
  query_ = query;
  rebuild();
  Q_EMIT filtersChanged();
}

void WavePageController::listMoved(qreal extentBelow) {
  if (cubit_ && extentBelow < kLoadMoreExtent)
    detached(cubit_->loadMore(), QStringLiteral("WaveCubit::loadMore"));
}

void WavePageController::reload() {
  if (cubit_) detached(cubit_->load(), QStringLiteral("WaveCubit::load"));
}

QString WavePageController::detailLocation(const QString& idText) {
  return wave_presentation::detailLocation(idText.toLongLong());
}

QString WavePageController::messageText(const QString& key) {
  return wave_presentation::messageText(key);
}

void WavePageController::rebuild() {
  const auto* list = cubit_ ? std::get_if<WaveListReady>(&cubit_->state()) : nullptr;
  // While a page is added the list stays as it is; a reload starts from the loading body.
  if (list || !cubit_ || !cubit_->loading()) {
    const QList<WaveInfo> items = list ? list->items : QList<WaveInfo>();
    QList<WaveInfo> narrow, wide;
    for (const WaveInfo& wave : items) {
      if (!wave_presentation::matches(wave, statusFilter_, QString())) continue;
      narrow << wave;
      if (wave_presentation::matches(wave, statusFilter_, query_)) wide << wave;
    }
    narrow_.setRows(narrow);
    wide_.setRows(wide);
  }
  QList<WaveChip> chips;
  for (const wave_presentation::FilterChoice& choice : wave_presentation::filterChoices())
    chips << WaveChip{choice.status, choice.label, choice.status == statusFilter_};
  chips_.setRows(chips);
  Q_EMIT shownChanged();
}
