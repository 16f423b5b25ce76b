#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_models.h"

class PageEntry;
class SnackBarQueue;

// What the approvals list and detail pages share.
namespace approval_pages {

// The business types' dictionary entries; none when there is no dictionary or it cannot be read
// (the pages then show the codes or their fixed names).
QCoro::Task<DictEntries> loadBizTypes(DictRepository* dictionary);

// Tells the user that a decision was refused, whatever the failure: the message on screen goes
// and the warning toast shows. Works while the window's snack bars exist, also after the page
// that started the decision has closed.
ApprovalCubit::OnRejected rejectedToast(QPointer<SnackBarQueue> snackBars);

// The approvals list's state holder that a page of the approvals branch shares: the one of the
// list page below `entry` on its stack, else the one at the bottom of the approvals branch.
// Null when no approvals list is open.
ApprovalCubit* branchCubitFor(PageEntry* entry);

// The location of a request's detail page.
QString detailLocation(qint64 id);

}  // namespace approval_pages
