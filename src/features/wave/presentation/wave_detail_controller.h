#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>

#include "app_router/page_entry.h"
#include "core/widgets/modal_requests.h"
#include "features/wave/presentation/wave_cubit.h"
#include "features/wave/presentation/wave_member_model.h"

class UiSteps;

// What the wave detail page shows of its holder and does for it: the header, the result box and
// the member cards, the run and cancel controls (each after a confirmation), and a member's
// number leading to the outbound page. Made by the page, which hands it its entry (the holder and
// the wave's id come with it) and the window's modal requests; it reads the wave when the entry
// arrives.
class WaveDetailController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PageEntry* entry READ entry WRITE setEntry NOTIFY entryChanged)
  Q_PROPERTY(ModalRequests* modals READ modals WRITE setModals NOTIFY modalsChanged)
  Q_PROPERTY(WaveCubit* cubit READ cubit NOTIFY entryChanged)
  // What the body shows: "loading", "ready" or "failure".
  Q_PROPERTY(QString body READ body NOTIFY shownChanged)
  Q_PROPERTY(QString waveNumber READ waveNumber NOTIFY shownChanged)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY shownChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY shownChanged)
  Q_PROPERTY(QString headerLine READ headerLine NOTIFY shownChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY shownChanged)
  Q_PROPERTY(QString resultText READ resultText NOTIFY shownChanged)
  Q_PROPERTY(QColor resultColor READ resultColor NOTIFY shownChanged)
  Q_PROPERTY(QString runLabel READ runLabel NOTIFY shownChanged)
  Q_PROPERTY(bool runEnabled READ runEnabled NOTIFY shownChanged)
  Q_PROPERTY(bool cancelEnabled READ cancelEnabled NOTIFY shownChanged)
  Q_PROPERTY(WaveMemberModel* members READ members CONSTANT)

 public:
  explicit WaveDetailController(QObject* parent = nullptr);
  ~WaveDetailController() override;

  PageEntry* entry() const { return entry_; }
  void setEntry(PageEntry* entry);
  ModalRequests* modals() const { return modals_; }
  void setModals(ModalRequests* modals);
  // The steps the confirmations are asked through, in place of the window's (tests).
  void setUiSteps(UiSteps* steps) { steps_ = steps; }
  WaveCubit* cubit() const { return cubit_; }

  QString body() const;
  QString waveNumber() const;
  QString statusLabel() const;
  QColor statusColor() const;
  QString headerLine() const;
  bool hasResult() const;
  QString resultText() const;
  QColor resultColor() const;
  QString runLabel() const;
  bool runEnabled() const;
  bool cancelEnabled() const;
  WaveMemberModel* members() { return &members_; }

  // Reads the wave again (retry, pull-to-refresh, F5).
  Q_INVOKABLE void refresh();
  // Asks to run (or cancel) the wave and does it when the user confirms.
  Q_INVOKABLE void confirmRun();
  Q_INVOKABLE void confirmCancel();
  // A long press on a member's number: its picking on the outbound page.
  Q_INVOKABLE void openMember(int row);
  Q_INVOKABLE static QString messageText(const QString& key);
  // Whether a message reports an action that took place (shown as a success).
  Q_INVOKABLE static bool isSuccess(const QString& key);

  QCoro::Task<void> runConfirmed();
  QCoro::Task<void> cancelConfirmed();

 Q_SIGNALS:
  void entryChanged();
  void modalsChanged();
  void shownChanged();

 private:
  void show();
  const WaveDetailReady* ready() const;
  UiSteps* steps() const;
  qint64 waveId() const { return entry_ ? entry_->id() : 0; }

  QPointer<PageEntry> entry_;
  QPointer<WaveCubit> cubit_;
  QPointer<ModalRequests> modals_;
  std::unique_ptr<UiSteps> windowSteps_;
  UiSteps* steps_ = nullptr;
  WaveMemberModel members_;
};
