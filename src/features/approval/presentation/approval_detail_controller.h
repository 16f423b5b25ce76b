#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>

#include "features/approval/domain/approval_models.h"
#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_models.h"

class PageEntry;
class SnackBarQueue;

// The approval detail page behind its QML: the request the list handed over (the page's extra
// argument), worded for the page, and its approve and reject through the approvals list's state
// holder. The business type shows as its code until the dictionary's label has come.
class ApprovalDetailController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PageEntry* entry READ entry WRITE setEntry NOTIFY changed)
  Q_PROPERTY(SnackBarQueue* snackBars MEMBER snackBars_)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
  // "审批进度: 2/3"; empty for a single step.
  Q_PROPERTY(QString stepLine READ stepLine NOTIFY changed)
  Q_PROPERTY(qreal progress READ progress NOTIFY changed)
  Q_PROPERTY(QString bizTypeText READ bizTypeText NOTIFY changed)
  Q_PROPERTY(QString bizRef READ bizRef NOTIFY changed)
  Q_PROPERTY(QString applicantText READ applicantText NOTIFY changed)
  Q_PROPERTY(QString createdAtText READ createdAtText NOTIFY changed)
  Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
  // Empty: no comment lines.
  Q_PROPERTY(QString comment READ comment NOTIFY changed)
  // Only a pending request offers approve and reject.
  Q_PROPERTY(bool pending READ pending NOTIFY changed)
  // The list's holder is there and runs no other decision.
  Q_PROPERTY(bool canAct READ canAct NOTIFY changed)
  Q_PROPERTY(QColor rejectColor READ rejectColor CONSTANT)

 public:
  explicit ApprovalDetailController(QObject* parent = nullptr);

  PageEntry* entry() const { return entry_; }
  void setEntry(PageEntry* entry);
  // Shows `request`, acting through `cubit` (tests; the page sets its entry instead).
  void show(ApprovalInfo request, ApprovalCubit* cubit, DictRepository* dictionary);

  const ApprovalInfo& request() const { return request_; }
  ApprovalCubit* cubit() const { return cubit_; }
  QString title() const { return request_.title; }
  QString statusText() const;
  QColor statusColor() const;
  QString stepLine() const;
  qreal progress() const;
  QString bizTypeText() const;
  QString bizRef() const { return request_.bizRef; }
  QString applicantText() const { return QString::number(request_.applicantId); }
  QString createdAtText() const;
  QString summaryText() const;
  QString comment() const { return request_.comment.value_or(QString()); }
  bool pending() const { return request_.isPending(); }
  static QColor rejectColor();
  bool canAct() const { return cubit_ && !cubit_->acting(); }

  // Starts the decision with the trimmed comment through the list's holder, without waiting for
  // it, and closes the page. A refused decision shows the warning toast on the window.
  Q_INVOKABLE void approve(const QString& comment);
  Q_INVOKABLE void reject(const QString& comment);

 Q_SIGNALS:
  void changed();

 private:
  QCoro::Task<void> loadDictionary(DictRepository* dictionary);
  void decide(bool approving, const QString& comment);
  void closePage();

  QPointer<PageEntry> entry_;
  QPointer<ApprovalCubit> cubit_;
  QMetaObject::Connection cubitConnection_;
  QPointer<SnackBarQueue> snackBars_;
  ApprovalInfo request_;
  DictEntries entries_;
};
