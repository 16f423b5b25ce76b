#pragma once

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <exception>
#include <map>

#include "core/widgets/ui_steps.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/photos/outbound_photo_parts.h"
#include "support/async/held_answers.h"
#include "support/camera/fake_camera_facility.h"

// The picture calls of the outbound repository answered from fields. A call named in `failures`
// throws that error; one named in `held` waits for the test to open its gate first. `calls`
// records "operation argument…" in order. The actions are not used by the photo flows.
class PhotoRepository : public OutboundRepository {
 public:
  QList<PickingPhoto> photos;
  QList<StockCartonInfo> cartons;
  std::map<qint64, PickingPhotoBytes> bytes;
  qint64 uploadedFileId = 55;
  std::map<QString, std::exception_ptr> failures;
  std::map<QString, AnswerGate*> held;
  QStringList calls;

  QCoro::Task<QList<PickingPhoto>> listPhotos(qint64 id) override {
    co_await step("listPhotos", id);
    co_return photos;
  }
  QCoro::Task<QList<StockCartonInfo>> listCartons(qint64 id) override {
    co_await step("listCartons", id);
    co_return cartons;
  }
  QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64 fileId) override {
    co_await step("downloadPhoto", fileId);
    co_return bytes[fileId];
  }
  QCoro::Task<qint64> uploadPhoto(QString) override {
    co_await step("uploadPhoto", -1);
    co_return uploadedFileId;
  }
  QCoro::Task<void> bindPickingPhoto(qint64 fileId, qint64 pickingId) override {
    co_await step("bindPickingPhoto", pickingId, fileId);
  }
  QCoro::Task<void> bindCartonPhoto(qint64 cartonId, qint64 fileId) override {
    co_await step("bindCartonPhoto", cartonId, fileId);
  }

  QCoro::Task<OutboundPicking> getById(qint64) override { co_return OutboundPicking{}; }
  QCoro::Task<OutboundPicking> getByNumber(QString number) override {
    // "OUT-8" is picking 8; any other number picking 7.
    OutboundPicking picking;
    const qint64 id = number.section(QLatin1Char('-'), -1).toLongLong();
    picking.id = id > 0 ? id : 7;
    picking.pickingNumber = number;
    picking.state = QStringLiteral("PACKED");
    co_return picking;
  }
  QCoro::Task<QList<OutboundPicking>> listOutbound(int) override { co_return {}; }
  QCoro::Task<void> confirm(qint64, QString, ReplayKey) override { co_return; }
  QCoro::Task<void> pick(qint64, QString, ReplayKey) override { co_return; }
  QCoro::Task<void> check(qint64, QString, ReplayKey) override { co_return; }
  QCoro::Task<void> pack(qint64, QString, std::optional<QList<PackCartonDraft>>,
                         std::optional<QList<PackConsumableDraft>>, ReplayKey) override {
    co_return;
  }
  QCoro::Task<void> validate(qint64, QString, ReplayKey) override { co_return; }
  QCoro::Task<void> cancel(qint64, QString, ReplayKey) override { co_return; }

 private:
  // Plain arguments only: GCC 12 may destroy a class-type temporary argument of a co_await
  // expression twice.
  QCoro::Task<void> step(const char* name, qint64 first, qint64 second = -1) {
    const QString op = QString::fromLatin1(name);
    QString line = op;
    if (first >= 0) line += QLatin1Char(' ') + QString::number(first);
    if (second >= 0) line += QLatin1Char(' ') + QString::number(second);
    calls << line;
    if (auto it = held.find(op); it != held.end() && it->second)
      co_await qCoro(it->second, &AnswerGate::opened);
    if (auto it = failures.find(op); it != failures.end() && it->second)
      std::rethrow_exception(it->second);
  }
};

// The camera side of the flows: the fake facility's cameras and a camera page that answers with
// a fresh picture file (or nothing), optionally only once the test opens `pageGate`. Records the
// cameras the page was opened for and the toasts said.
struct PhotoCameraRig {
  PhotoCameraRig() {
    parts.repository = &repository;
    parts.cameras = &cameras;
    parts.capture = [this](CameraDescription camera) -> QCoro::Task<std::optional<QString>> {
      PhotoCameraRig* rig = this;  // the closure may go while the page is open
      rig->opened << camera.id;
      if (rig->pageGate) co_await qCoro(rig->pageGate, &AnswerGate::opened);
      if (!rig->takesPicture) co_return std::nullopt;
      const QString file = rig->dir.filePath(QStringLiteral("shot-%1.jpg").arg(rig->opened.size()));
      QFile out(file);
      if (out.open(QIODevice::WriteOnly)) out.write("jpeg");
      rig->lastFile = file;
      co_return file;
    };
    parts.toast = [this](const QString& key) { toasts << key; };
    parts.hideToast = [this] { hides += 1; };
  }

  PhotoRepository repository;
  FakeCameraFacility cameras;
  OutboundPhotoParts parts;
  QTemporaryDir dir;
  bool takesPicture = true;
  AnswerGate* pageGate = nullptr;
  QList<QByteArray> opened;
  QString lastFile;
  QStringList toasts;
  int hides = 0;
};

// A sheet that stays open until the test closes it (dismissed: no answer), so the test can work
// with the model the sheet was given meanwhile.
class OpenSheetSteps : public UiSteps {
 public:
  QCoro::Task<bool> confirm(ConfirmRequest) override { co_return false; }
  QCoro::Task<QVariant> sheet(QString name, QString title, QObject* m) override {
    OpenSheetSteps* self = this;
    self->names << name;
    self->titles << title;
    self->model = m;
    co_await qCoro(&self->closing, &AnswerGate::opened);
    co_return QVariant();
  }
  QCoro::Task<QVariant> pushForResult(QString, QVariant) override { co_return QVariant(); }

  QStringList names;
  QStringList titles;
  QPointer<QObject> model;
  AnswerGate closing;
};
