#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>

#include "core/state/state_holder.h"
#include "features/approval/domain/approval_models.h"
#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_models.h"

class PageHandle;

// The approval detail page's holder, made by its binding: the request the list handed over (the
// page's extra argument), worded for the page, and its approve and reject through the approvals
// list's cubit, which it borrows. The business type shows as its code until the dictionary's
// label has come.
class ApprovalDetailController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the approval detail page's binding")
  Q_PROPERTY(QString title READ title NOTIFY stateChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY stateChanged)
  // "审批进度: 2/3"; empty for a single step.
  Q_PROPERTY(QString stepLine READ stepLine NOTIFY stateChanged)
  Q_PROPERTY(qreal progress READ progress NOTIFY stateChanged)
  Q_PROPERTY(QString bizTypeText READ bizTypeText NOTIFY stateChanged)
  Q_PROPERTY(QString bizRef READ bizRef NOTIFY stateChanged)
  Q_PROPERTY(QString applicantText READ applicantText NOTIFY stateChanged)
  Q_PROPERTY(QString createdAtText READ createdAtText NOTIFY stateChanged)
  Q_PROPERTY(QString summaryText READ summaryText NOTIFY stateChanged)
  // Empty: no comment lines.
  Q_PROPERTY(QString comment READ comment NOTIFY stateChanged)
  // Only a pending request offers approve and reject.
  Q_PROPERTY(bool pending READ pending NOTIFY stateChanged)
  // The list's holder is there and runs no other decision.
  Q_PROPERTY(bool canAct READ canAct NOTIFY stateChanged)
  Q_PROPERTY(QColor rejectColor READ rejectColor CONSTANT)

 public:
  // Shows `request`, deciding through `cubit` (the list's; null when no list is open: nothing
  // can be decided) and telling a refused decision through `onRejected`; `page` is the page it
  // leaves once a decision has started.
  ApprovalDetailController(ApprovalInfo request, ApprovalCubit* cubit,
                           ApprovalCubit::OnRejected onRejected, PageHandle* page,
                           QObject* parent = nullptr);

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
  bool canAct() const { return cubit_ && !cubit_->isClosed() && !cubit_->acting(); }

  // Starts the decision with the trimmed comment through the list's holder, without waiting for
  // it, and leaves the page. A refused decision is told through the list's page.
  Q_INVOKABLE void approve(const QString& comment);
  Q_INVOKABLE void reject(const QString& comment);

 private:
  QCoro::Task<void> loadDictionary(DictRepository* dictionary);
  void decide(bool approving, const QString& comment);

  QPointer<ApprovalCubit> cubit_;
  ApprovalCubit::OnRejected onRejected_;
  QPointer<PageHandle> page_;
  ApprovalInfo request_;
  DictEntries entries_;
};
