// Every call of the service clients, written out by hand: verb, concrete path with its query,
// body and call description, checked against what the generated clients hand the transport.

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <functional>

#include "api/app/service/v1/index.h"
#include "support/api/recording_transport.h"

namespace {

// One row of the call table. `invoke` makes one client call, and the other fields are what the
// recorded transport call must equal. `path` is the whole request target, with its query already
// percent-encoded. `body` is compared byte for byte, so it must be compact JSON with keys in
// sorted order, the order a QJsonObject keeps them in.
struct CallCase {
  const char* name;
  std::function<void(ApiClient&)> invoke;
  const char* verb;
  const char* path;
  const char* body;  // nullptr: no body
  // `service` and `method` make up the TransportMeta the call must carry. tableCoversEveryCall
  // also joins them as "Service.Method" to count distinct calls.
  const char* service;
  const char* method;
};

// Hands a client's task to runNow and drops its result. eachCall checks the transport right after
// `invoke` returns, so the request must have been recorded by the time this returns.
template <class T>
void run(QCoro::Task<T> task) {
  runNow(std::move(task));
}

using Paging = PaginationPagingRequest;

// Built afresh on each call, so each test works on its own copy. Several rows may share one
// service and method; they count once toward coverage.
QList<CallCase> callTable() {
  return {
      // --- sign-in and multi-factor -----------------------------------------------------------
      {"login",
       [](ApiClient& api) {
         // Enum values are written as their wire names ("password" here, "refresh_token" below).
         // Fields left out of the designated initializer are absent from the body, as tenant_code
         // is here.
         run(api.authenticationService().login(
             {.grant_type = AuthenticationServiceV1GrantType::password,
              .password = "c2VjcmV0",
              .username = "alice"}));
       },
       "POST", "/app/v1/login",
       R"({"grant_type":"password","password":"c2VjcmV0","username":"alice"})",
       "AuthenticationService", "Login"},
      {"login with tenant",
       [](ApiClient& api) {
         // The same call with tenant_code set. It lands between password and username because the
         // body keys are sorted.
         run(api.authenticationService().login(
             {.grant_type = AuthenticationServiceV1GrantType::password,
              .password = "p",
              .tenant_code = "T1",
              .username = "alice"}));
       },
       "POST", "/app/v1/login",
       R"({"grant_type":"password","password":"p","tenant_code":"T1","username":"alice"})",
       "AuthenticationService", "Login"},
      {"refreshToken",
       [](ApiClient& api) {
         // The refresh grant is written as "refresh_token". The login-only fields, left unset,
         // leave no keys.
         run(api.authenticationService().refreshToken(
             {.grant_type = AuthenticationServiceV1GrantType::refreshToken,
              .refresh_token = "r.t"}));
       },
       "POST", "/app/v1/refresh-token", R"({"grant_type":"refresh_token","refresh_token":"r.t"})",
       "AuthenticationService", "RefreshToken"},
      {"logout", [](ApiClient& api) { run(api.authenticationService().logout(QJsonObject())); },
       "POST", "/app/v1/logout", "{}", "AuthenticationService", "Logout"},
      {"getMFAStatus", [](ApiClient& api) { run(api.mFAService().getMFAStatus({})); }, "GET",
       "/app/v1/profile/mfa", nullptr, "MFAService", "GetMFAStatus"},
      {"startEnrollMethod",
       [](ApiClient& api) {
         // The enumerator totp is written as "TOTP". A POST whose request has no fields set, like
         // logout and getMFAStatus's neighbours, still sends "{}".
         run(api.mFAService().startEnrollMethod(
             {.method = AuthenticationServiceV1MFAMethod::totp}));
       },
       "POST", "/app/v1/profile/mfa:enroll", R"({"method":"TOTP"})", "MFAService",
       "StartEnrollMethod"},
      {"confirmEnrollMethod",
       [](ApiClient& api) {
         // All three fields are set, and the request goes to the ":confirm" action on the
         // profile's mfa resource.
         run(api.mFAService().confirmEnrollMethod({.method = AuthenticationServiceV1MFAMethod::totp,
                                                   .operationId = "op-1",
                                                   .totpCode = "123456"}));
       },
       "POST", "/app/v1/profile/mfa:confirm",
       R"({"method":"TOTP","operationId":"op-1","totpCode":"123456"})", "MFAService",
       "ConfirmEnrollMethod"},
      {"generateBackupCodes", [](ApiClient& api) { run(api.mFAService().generateBackupCodes({})); },
       "POST", "/app/v1/profile/mfa:backup-codes", "{}", "MFAService", "GenerateBackupCodes"},
      {"disableMFA", [](ApiClient& api) { run(api.mFAService().disableMFA({})); }, "POST",
       "/app/v1/profile/mfa:disable", "{}", "MFAService", "DisableMFA"},

      // --- products ------------------------------------------------------------------------------
      {"product list",
       [](ApiClient& api) {
         // The query value is JSON text and is percent-encoded whole as one parameter: braces,
         // quotes, colon and the space all become escapes. Parameters follow the order page,
         // pageSize, query.
         run(api.productService().list({.page = 1, .pageSize = 1, .query = R"({"code":"SKU 1"})"}));
       },
       "GET", "/app/v1/products?page=1&pageSize=1&query=%7B%22code%22%3A%22SKU%201%22%7D", nullptr,
       "ProductService", "List"},

      // --- stock pickings ------------------------------------------------------------------------
      {"picking cancel", [](ApiClient& api) { run(api.stockPickingService().cancel({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:cancel", "{}", "StockPickingService", "Cancel"},
      {"picking validate",
       [](ApiClient& api) { run(api.stockPickingService().validate({.id = 17})); }, "POST",
       "/app/v1/stock-pickings/17:validate", "{}", "StockPickingService", "Validate"},
      {"picking check", [](ApiClient& api) { run(api.stockPickingService().check({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:check", "{}", "StockPickingService", "Check"},
      {"picking pick", [](ApiClient& api) { run(api.stockPickingService().pick({.id = 17})); },
       "POST", "/app/v1/stock-pickings/17:pick", "{}", "StockPickingService", "Pick"},
      {"picking confirm",
       [](ApiClient& api) { run(api.stockPickingService().confirm({.id = 17})); }, "POST",
       "/app/v1/stock-pickings/17:confirm", "{}", "StockPickingService", "Confirm"},
      {"picking pack",
       [](ApiClient& api) {
         // The id goes into the path and is absent from the body. The integer quantity is written
         // as the string "2", and an empty consumables list that was set is written as [].
         run(api.stockPickingService().pack(
             {.cartons =
                  QList<InventoryServiceV1StockCarton>{
                      {.boxNo = "B1",
                       .lines = QList<InventoryServiceV1StockCartonLine>{{.productCode = "SKU-1",
                                                                          .quantity = 2}}}},
              .consumables = QList<InventoryServiceV1PackConsumableUsage>{},
              .id = 17}));
       },
       "POST", "/app/v1/stock-pickings/17:pack",
       R"({"cartons":[{"boxNo":"B1","lines":[{"productCode":"SKU-1","quantity":"2"}]}],"consumables":[]})",
       "StockPickingService", "Pack"},
      {"picking pack with consumables, lists unset",
       [](ApiClient& api) {
         // cartons, never set, still appears as an empty array. consumableId and quantity are
         // written as strings, and the two usages keep their order.
         run(api.stockPickingService().pack(
             {.consumables =
                  QList<InventoryServiceV1PackConsumableUsage>{{.consumableId = 4, .quantity = 1},
                                                               {.consumableId = 5, .quantity = 3}},
              .id = 17}));
       },
       "POST", "/app/v1/stock-pickings/17:pack",
       R"({"cartons":[],"consumables":[{"consumableId":"4","quantity":"1"},{"consumableId":"5","quantity":"3"}]})",
       "StockPickingService", "Pack"},
      {"picking get", [](ApiClient& api) { run(api.stockPickingService().get({.id = 17})); }, "GET",
       "/app/v1/stock-pickings/17", nullptr, "StockPickingService", "Get"},
      {"picking create",
       [](ApiClient& api) {
         // The nested message is written as an object under "data". Location ids and
         // plannedQuantity are strings, and the enumerator internal is written as "INTERNAL". The
         // route has no id, and none appears in the body.
         run(api.stockPickingService().create(
             {.data = InventoryServiceV1StockPicking{
                  .fromWarehouseCode = "WH1",
                  .moves = QList<InventoryServiceV1StockMove>{{.destinationLocationId = 8,
                                                               .plannedQuantity = 3,
                                                               .productCode = "SKU-1",
                                                               .sourceLocationId = 7}},
                  .pickingType = InventoryServiceV1StockPicking_PickingType::internal}}));
       },
       "POST", "/app/v1/stock-pickings",
       R"({"data":{"fromWarehouseCode":"WH1","moves":[{"destinationLocationId":"8","plannedQuantity":"3","productCode":"SKU-1","sourceLocationId":"7"}],"pickingType":"INTERNAL"}})",
       "StockPickingService", "Create"},
      {"picking list",
       [](ApiClient& api) { run(api.stockPickingService().list({.page = 1, .pageSize = 100})); },
       "GET", "/app/v1/stock-pickings?page=1&pageSize=100", nullptr, "StockPickingService", "List"},
      {"picking list without paging",
       [](ApiClient& api) { run(api.stockPickingService().list({})); }, "GET",
       "/app/v1/stock-pickings", nullptr, "StockPickingService", "List"},
      {"picking by number",
       [](ApiClient& api) {
         // The number becomes one path segment. Letters, digits and hyphens pass through
         // unchanged.
         run(api.stockPickingService().getStockPickingByNumber({.number = "OUT-2024-0001"}));
       },
       "GET", "/app/v1/stock-pickings/by-number/OUT-2024-0001", nullptr, "StockPickingService",
       "GetStockPickingByNumber"},
      {"picking by number with slash",
       [](ApiClient& api) {
         // Reserved characters in a path segment are escaped: "/" becomes %2F, "?" becomes %3F and
         // "#" becomes %23. The number therefore stays one segment and cannot start a query or a
         // fragment.
         run(api.stockPickingService().getStockPickingByNumber({.number = "A/B?c#d"}));
       },
       "GET", "/app/v1/stock-pickings/by-number/A%2FB%3Fc%23d", nullptr, "StockPickingService",
       "GetStockPickingByNumber"},
      {"picking cartons",
       [](ApiClient& api) { run(api.stockPickingService().listCartons({.pickingId = 17})); }, "GET",
       "/app/v1/stock-pickings/17/cartons", nullptr, "StockPickingService", "ListCartons"},

      // --- notifications -------------------------------------------------------------------------
      {"inbox list",
       [](ApiClient& api) {
         // Paging goes into the query string of a GET. A null body in the table means the
         // transport must get no body at all, not an empty one.
         run(api.notificationService().listUserInbox({.page = 2, .pageSize = 20}));
       },
       "GET", "/app/v1/notifications?page=2&pageSize=20", nullptr, "NotificationService",
       "ListUserInbox"},
      {"inbox mark read",
       [](ApiClient& api) {
         // Elements of the id list are written as strings, ["3","4"]. The next row leaves the list
         // unset and expects plain "{}", with no recipientIds key, unlike pack's unset lists.
         run(api.notificationService().markNotificationsAsRead(
             {.recipientIds = QList<qint64>{3, 4}}));
       },
       "POST", "/app/v1/notifications:markRead", R"({"recipientIds":["3","4"]})",
       "NotificationService", "MarkNotificationsAsRead"},
      {"inbox mark read, nothing set",
       [](ApiClient& api) { run(api.notificationService().markNotificationsAsRead({})); }, "POST",
       "/app/v1/notifications:markRead", "{}", "NotificationService", "MarkNotificationsAsRead"},

      // --- user profile --------------------------------------------------------------------------
      {"getUser", [](ApiClient& api) { run(api.userProfileService().getUser()); }, "GET",
       "/app/v1/me", nullptr, "UserProfileService", "GetUser"},
      {"uploadAvatar",
       [](ApiClient& api) { run(api.userProfileService().uploadAvatar({.imageBase64 = "AAEC"})); },
       "POST", "/app/v1/me/avatar", R"({"imageBase64":"AAEC"})", "UserProfileService",
       "UploadAvatar"},
      {"changePassword",
       [](ApiClient& api) {
         // POSTed to a sub-resource of /me. getUser above and deleteAvatar below take no request
         // and send no body.
         run(api.userProfileService().changePassword({.newPassword = "n", .oldPassword = "o"}));
       },
       "POST", "/app/v1/me/password", R"({"newPassword":"n","oldPassword":"o"})",
       "UserProfileService", "ChangePassword"},
      {"bindContact phone",
       [](ApiClient& api) {
         // Only the phone member of the contact request is set. The body holds just that nested
         // object, and the unset email member leaves no key.
         run(api.userProfileService().bindContact(
             {.phone = IdentityServiceV1BindPhoneRequest{.code = "1234", .phone = "13800000000"}}));
       },
       "POST", "/app/v1/me/contact", R"({"phone":{"code":"1234","phone":"13800000000"}})",
       "UserProfileService", "BindContact"},
      {"bindContact email",
       [](ApiClient& api) {
         // The same route with the email member set instead. The unset phone member leaves no key.
         run(api.userProfileService().bindContact(
             {.email =
                  IdentityServiceV1BindEmailRequest{.email = "a@b.c", .verificationCode = "9"}}));
       },
       "POST", "/app/v1/me/contact", R"({"email":{"email":"a@b.c","verificationCode":"9"}})",
       "UserProfileService", "BindContact"},
      {"verifyContact email",
       [](ApiClient& api) {
         // A code set to the empty string still appears as "" in the body.
         run(api.userProfileService().verifyContact(
             {.email = IdentityServiceV1EmailVerification{.code = "", .email = "a@b.c"}}));
       },
       "POST", "/app/v1/me/contact/verify", R"({"email":{"code":"","email":"a@b.c"}})",
       "UserProfileService", "VerifyContact"},
      {"verifyContact phone",
       [](ApiClient& api) {
         // The phone variant: its empty code is written out as well.
         run(api.userProfileService().verifyContact(
             {.phone = IdentityServiceV1PhoneVerification{.code = "", .phone = "139"}}));
       },
       "POST", "/app/v1/me/contact/verify", R"({"phone":{"code":"","phone":"139"}})",
       "UserProfileService", "VerifyContact"},
      {"deleteAvatar", [](ApiClient& api) { run(api.userProfileService().deleteAvatar()); },
       "DELETE", "/app/v1/me/avatar", nullptr, "UserProfileService", "DeleteAvatar"},
      {"updateUser",
       [](ApiClient& api) {
         // The one PUT to /me. Only nickname is set inside data, so data's object holds that
         // single key.
         run(api.userProfileService().updateUser(
             {.data = IdentityServiceV1User{.nickname = "Ann"}}));
       },
       "PUT", "/app/v1/me", R"({"data":{"nickname":"Ann"}})", "UserProfileService", "UpdateUser"},

      // --- approvals and dictionary --------------------------------------------------------------
      {"approval list", [](ApiClient& api) { run(api.approvalRequestService().list({})); }, "GET",
       "/app/v1/approvals", nullptr, "ApprovalRequestService", "List"},
      {"approval list with filter",
       [](ApiClient& api) {
         // filter follows page and pageSize and is percent-encoded like query.
         run(api.approvalRequestService().list(
             {.filter = R"({"status":"PENDING"})", .page = 1, .pageSize = 20}));
       },
       "GET", "/app/v1/approvals?page=1&pageSize=20&filter=%7B%22status%22%3A%22PENDING%22%7D",
       nullptr, "ApprovalRequestService", "List"},
      {"approve without comment",
       [](ApiClient& api) { run(api.approvalRequestService().approve({.id = 5})); }, "POST",
       "/app/v1/approvals:approve", R"({"id":"5"})", "ApprovalRequestService", "Approve"},
      {"approve with comment",
       [](ApiClient& api) {
         // This route has no id segment, so the id travels in the body as the string "5". The row
         // before, without comment, shows that an unset comment leaves no key.
         run(api.approvalRequestService().approve({.comment = "ok", .id = 5}));
       },
       "POST", "/app/v1/approvals:approve", R"({"comment":"ok","id":"5"})",
       "ApprovalRequestService", "Approve"},
      {"reject",
       [](ApiClient& api) { run(api.approvalRequestService().reject({.comment = "no", .id = 6})); },
       "POST", "/app/v1/approvals:reject", R"({"comment":"no","id":"6"})", "ApprovalRequestService",
       "Reject"},
      {"approval cancel",
       [](ApiClient& api) { run(api.approvalRequestService().cancel({.id = 7})); }, "POST",
       "/app/v1/approvals:cancel", R"({"id":"7"})", "ApprovalRequestService", "Cancel"},
      {"dictionary by type code",
       [](ApiClient& api) {
         // typeCode goes into the query of a GET. This client's meta service name is
         // DictEntryLookup, exactly as the table gives it.
         run(api.dictEntryLookup().listByTypeCode({.typeCode = "APPROVAL_BIZ_TYPE"}));
       },
       "GET", "/app/v1/dict/entries/by-type-code?typeCode=APPROVAL_BIZ_TYPE", nullptr,
       "DictEntryLookup", "ListByTypeCode"},

      // --- files and attachments -----------------------------------------------------------------
      {"downloadFile",
       [](ApiClient& api) { run(api.fileTransferService().downloadFile({.fileId = 9})); }, "GET",
       "/app/v1/file/download?fileId=9", nullptr, "FileTransferService", "DownloadFile"},
      {"putUploadFile",
       [](ApiClient& api) {
         // A PUT that carries a body. size is written as the string "3", and the file text is
         // passed through as given.
         run(api.fileTransferService().putUploadFile(
             {.file = "AQID", .mime = "image/jpeg", .size = 3, .sourceFileName = "p.jpg"}));
       },
       "PUT", "/app/v1/file/upload",
       R"({"file":"AQID","mime":"image/jpeg","size":"3","sourceFileName":"p.jpg"})",
       "FileTransferService", "PutUploadFile"},
      {"attachment list",
       [](ApiClient& api) {
         // The enum in the query is written as its wire name. Parameters come as bizType then
         // bizId, not in the initializer's order, so this expected path pins the order the client
         // emits.
         run(api.attachmentService().list(
             {.bizId = 17, .bizType = StorageServiceV1AttachmentBizType::bizStockPicking}));
       },
       "GET", "/app/v1/attachments?bizType=BIZ_STOCK_PICKING&bizId=17", nullptr,
       "AttachmentService", "List"},
      {"attachment bind",
       [](ApiClient& api) {
         // The same kinds of field, now in a POST body: keys are sorted and ids are strings.
         run(api.attachmentService().bind(
             {.bizId = 21,
              .bizType = StorageServiceV1AttachmentBizType::bizStockCarton,
              .fileId = 9}));
       },
       "POST", "/app/v1/attachments", R"({"bizId":"21","bizType":"BIZ_STOCK_CARTON","fileId":"9"})",
       "AttachmentService", "Bind"},

      // --- consumables ---------------------------------------------------------------------------
      {"consumable list",
       [](ApiClient& api) { run(api.consumableService().list({.page = 1, .pageSize = 100})); },
       "GET", "/app/v1/consumables?page=1&pageSize=100", nullptr, "ConsumableService", "List"},
      {"consumable adjust",
       [](ApiClient& api) {
         // A negative delta is written as "-3". The id goes into the path, and the unset
         // referenceNo leaves no key.
         run(api.consumableService().adjust({.delta = -3, .id = 4, .reason = "issue"}));
       },
       "POST", "/app/v1/consumables/4:adjust", R"({"delta":"-3","reason":"issue"})",
       "ConsumableService", "Adjust"},
      {"consumable adjust with reference",
       [](ApiClient& api) {
         // With referenceNo set, it follows reason in sorted key order.
         run(api.consumableService().adjust(
             {.delta = 5, .id = 4, .reason = "restock", .referenceNo = "PO-1"}));
       },
       "POST", "/app/v1/consumables/4:adjust",
       R"({"delta":"5","reason":"restock","referenceNo":"PO-1"})", "ConsumableService", "Adjust"},

      // --- loading lists -------------------------------------------------------------------------
      {"loading list", [](ApiClient& api) { run(api.loadingListService().list({})); }, "GET",
       "/app/v1/loading-lists", nullptr, "LoadingListService", "List"},
      {"loading get", [](ApiClient& api) { run(api.loadingListService().get({.id = 42})); }, "GET",
       "/app/v1/loading-lists/42", nullptr, "LoadingListService", "Get"},
      {"loading create",
       [](ApiClient& api) {
         // The empty remark is kept as "". The picking ids are written as strings.
         run(api.loadingListService().create({.carrierCode = "SF",
                                              .driverName = "Li",
                                              .driverPhone = "138",
                                              .pickingIds = QList<qint64>{7, 8},
                                              .remark = "",
                                              .vehicleNo = "A-1",
                                              .warehouseCode = "WH1"}));
       },
       "POST", "/app/v1/loading-lists",
       R"({"carrierCode":"SF","driverName":"Li","driverPhone":"138","pickingIds":["7","8"],"remark":"","vehicleNo":"A-1","warehouseCode":"WH1"})",
       "LoadingListService", "Create"},
      {"loading addLines empty",
       [](ApiClient& api) {
         // An empty list that was set is written as []. The id goes into the path.
         run(api.loadingListService().addLines({.id = 42, .pickingIds = QList<qint64>{}}));
       },
       "POST", "/app/v1/loading-lists/42:add-lines", R"({"pickingIds":[]})", "LoadingListService",
       "AddLines"},
      {"loading removeLine",
       [](ApiClient& api) { run(api.loadingListService().removeLine({.id = 42, .lineId = 3})); },
       "POST", "/app/v1/loading-lists/42:remove-line", R"({"lineId":"3"})", "LoadingListService",
       "RemoveLine"},
      {"loading markLoaded",
       [](ApiClient& api) { run(api.loadingListService().markLoaded({.id = 42})); }, "POST",
       "/app/v1/loading-lists/42:mark-loaded", "{}", "LoadingListService", "MarkLoaded"},
      {"loading handover",
       [](ApiClient& api) {
         // Both empty strings are still written. The id moves into the path and leaves the body.
         run(api.loadingListService().handover({.handoverTo = "", .id = 42, .remark = ""}));
       },
       "POST", "/app/v1/loading-lists/42:handover", R"({"handoverTo":"","remark":""})",
       "LoadingListService", "Handover"},
      {"loading cancel", [](ApiClient& api) { run(api.loadingListService().cancel({.id = 42})); },
       "POST", "/app/v1/loading-lists/42:cancel", "{}", "LoadingListService", "Cancel"},

      // --- waves ---------------------------------------------------------------------------------
      {"wave list", [](ApiClient& api) { run(api.waveService().list({})); }, "GET", "/app/v1/waves",
       nullptr, "WaveService", "List"},
      {"wave get", [](ApiClient& api) { run(api.waveService().get({.id = 5})); }, "GET",
       "/app/v1/waves/5", nullptr, "WaveService", "Get"},
      {"wave run", [](ApiClient& api) { run(api.waveService().run({.id = 5})); }, "POST",
       "/app/v1/waves/5:run", "{}", "WaveService", "Run"},
      {"wave cancel", [](ApiClient& api) { run(api.waveService().cancel({.id = 5})); }, "POST",
       "/app/v1/waves/5:cancel", "{}", "WaveService", "Cancel"},

      // --- warehouse tasks -----------------------------------------------------------------------
      {"task list", [](ApiClient& api) { run(api.warehouseTaskService().list({})); }, "GET",
       "/app/v1/warehouse-tasks", nullptr, "WarehouseTaskService", "List"},
      {"task assign",
       [](ApiClient& api) {
         // The assignee id is written in the body as a string. start and complete below use slash
         // sub-paths ("/start") rather than colon actions.
         run(api.warehouseTaskService().assign({.assigneeUserId = 3, .id = 12}));
       },
       "POST", "/app/v1/warehouse-tasks/12:assign", R"({"assigneeUserId":"3"})",
       "WarehouseTaskService", "Assign"},
      {"task start", [](ApiClient& api) { run(api.warehouseTaskService().start({.id = 12})); },
       "POST", "/app/v1/warehouse-tasks/12/start", "{}", "WarehouseTaskService", "Start"},
      {"task complete",
       [](ApiClient& api) { run(api.warehouseTaskService().complete({.id = 12})); }, "POST",
       "/app/v1/warehouse-tasks/12/complete", "{}", "WarehouseTaskService", "Complete"},

      // --- cycle counts --------------------------------------------------------------------------
      {"count plans", [](ApiClient& api) { run(api.cycleCountService().listPlans({})); }, "GET",
       "/app/v1/cycle-count-plans", nullptr, "CycleCountService", "ListPlans"},
      {"count tasks pending",
       [](ApiClient& api) {
         // status is a plain string parameter after planId. The next row leaves it unset and
         // expects no status parameter.
         run(api.cycleCountService().listTasks({.planId = 9, .status = "PENDING"}));
       },
       "GET", "/app/v1/cycle-count-tasks?planId=9&status=PENDING", nullptr, "CycleCountService",
       "ListTasks"},
      {"count tasks all",
       [](ApiClient& api) { run(api.cycleCountService().listTasks({.planId = 9})); }, "GET",
       "/app/v1/cycle-count-tasks?planId=9", nullptr, "CycleCountService", "ListTasks"},
      {"count submit zero",
       [](ApiClient& api) {
         // A counted quantity of zero is still written, as "0". The task id goes into the path.
         run(api.cycleCountService().submitCount({.countedQty = 0, .taskId = 31}));
       },
       "POST", "/app/v1/cycle-count-tasks/31:submit-count", R"({"countedQty":"0"})",
       "CycleCountService", "SubmitCount"},
      {"count submit with remark",
       [](ApiClient& api) {
         // With remark set, it follows countedQty in sorted key order.
         run(api.cycleCountService().submitCount(
             {.countedQty = 40, .remark = "shelf B", .taskId = 31}));
       },
       "POST", "/app/v1/cycle-count-tasks/31:submit-count",
       R"({"countedQty":"40","remark":"shelf B"})", "CycleCountService", "SubmitCount"},

      // --- warehouses, locations, stock ----------------------------------------------------------
      {"warehouse list",
       [](ApiClient& api) { run(api.warehouseService().list({.noPaging = true})); }, "GET",
       "/app/v1/warehouses?noPaging=true", nullptr, "WarehouseService", "List"},
      {"location list",
       [](ApiClient& api) { run(api.locationService().list({.page = 1, .pageSize = 500})); }, "GET",
       "/app/v1/stock-locations?page=1&pageSize=500", nullptr, "LocationService", "List"},
      {"quant list",
       [](ApiClient& api) {
         // The boolean noPaging is written as "true", followed by the percent-encoded query.
         run(api.stockQuantService().list({.noPaging = true, .query = R"({"productCode":"A"})"}));
       },
       "GET", "/app/v1/stock-quants?noPaging=true&query=%7B%22productCode%22%3A%22A%22%7D", nullptr,
       "StockQuantService", "List"},
      {"quant overview with limit",
       [](ApiClient& api) { run(api.stockQuantService().getOverview({.lowStockLimit = 100})); },
       "GET", "/app/v1/stock-quants:overview?lowStockLimit=100", nullptr, "StockQuantService",
       "GetOverview"},
      {"quant overview", [](ApiClient& api) { run(api.stockQuantService().getOverview({})); },
       "GET", "/app/v1/stock-quants:overview", nullptr, "StockQuantService", "GetOverview"},
      {"movement trend", [](ApiClient& api) { run(api.stockQuantService().getMovementTrend({})); },
       "GET", "/app/v1/stock-quants:movement-trend", nullptr, "StockQuantService",
       "GetMovementTrend"},
      {"stock aging", [](ApiClient& api) { run(api.stockQuantService().getStockAging({})); }, "GET",
       "/app/v1/stock-quants:aging", nullptr, "StockQuantService", "GetStockAging"},
      {"quant freeze", [](ApiClient& api) { run(api.stockQuantService().freeze({.id = 42})); },
       "POST", "/app/v1/stock-quants/42:freeze", "{}", "StockQuantService", "Freeze"},
      {"quant unfreeze", [](ApiClient& api) { run(api.stockQuantService().unfreeze({.id = 42})); },
       "POST", "/app/v1/stock-quants/42:unfreeze", "{}", "StockQuantService", "Unfreeze"},
      {"lot list",
       [](ApiClient& api) { run(api.stockLotService().list({.page = 1, .pageSize = 20})); }, "GET",
       "/app/v1/stock-lots?page=1&pageSize=20", nullptr, "StockLotService", "List"},

      // --- arrival matches and serials -----------------------------------------------------------
      {"arrival matches",
       [](ApiClient& api) {
         // query comes after page and pageSize, with its JSON text percent-encoded.
         run(api.arrivalMatchService().list(
             {.page = 1, .pageSize = 50, .query = R"({"asnId":"3"})"}));
       },
       "GET", "/app/v1/arrival-matches?page=1&pageSize=50&query=%7B%22asnId%22%3A%223%22%7D",
       nullptr, "ArrivalMatchService", "List"},
      {"serial by number",
       [](ApiClient& api) { run(api.serialService().getByNumber({.serialNo = "SN 1/2"})); }, "GET",
       "/app/v1/serials/by-number/SN%201%2F2", nullptr, "SerialService", "GetByNumber"},
      {"serial register",
       [](ApiClient& api) {
         // The client method is register_, but the meta method name is Register. The unset lotName
         // leaves no key.
         run(api.serialService().register_({.asnId = 3,
                                            .serialNos = QList<QString>{"S1", "S2"},
                                            .skuCode = "A",
                                            .warehouseCode = "WH1"}));
       },
       "POST", "/app/v1/serials:register",
       R"({"asnId":"3","serialNos":["S1","S2"],"skuCode":"A","warehouseCode":"WH1"})",
       "SerialService", "Register"},
      {"serial register with lot",
       [](ApiClient& api) {
         // An empty serialNos list that was set is written as []. lotName is set here and appears
         // in sorted position.
         run(api.serialService().register_({.asnId = 3,
                                            .lotName = "L1",
                                            .serialNos = QList<QString>{},
                                            .skuCode = "A",
                                            .warehouseCode = "WH1"}));
       },
       "POST", "/app/v1/serials:register",
       R"({"asnId":"3","lotName":"L1","serialNos":[],"skuCode":"A","warehouseCode":"WH1"})",
       "SerialService", "Register"},
      {"serial capture, list unset",
       [](ApiClient& api) { run(api.serialService().captureOutbound({.pickingId = 17})); }, "POST",
       "/app/v1/serials:capture-outbound", R"({"pickingId":"17","serialNos":[]})", "SerialService",
       "CaptureOutbound"},

      // --- advance shipping notices --------------------------------------------------------------
      {"asn list", [](ApiClient& api) { run(api.asnService().list({.page = 3, .pageSize = 20})); },
       "GET", "/app/v1/asns?page=3&pageSize=20", nullptr, "AsnService", "List"},
      {"asn get", [](ApiClient& api) { run(api.asnService().get({.id = 42})); }, "GET",
       "/app/v1/asns/42", nullptr, "AsnService", "Get"},
      {"asn by number",
       [](ApiClient& api) { run(api.asnService().getByNumber({.number = "ASN/2024/7"})); }, "GET",
       "/app/v1/asns/by-number/ASN%2F2024%2F7", nullptr, "AsnService", "GetByNumber"},
      {"asn receive",
       [](ApiClient& api) {
         // asnId goes into the path. The line's qcStatus is written as "QC_PASS", and its ids and
         // quantity are strings.
         run(api.asnService().receive(
             {.asnId = 42,
              .lines = QList<AsnServiceV1ReceiveAsnLine>{
                  {.asnLineId = 7, .qcStatus = AsnServiceV1AsnQcStatus::qcPass, .quantity = 5}}}));
       },
       "POST", "/app/v1/asns/42/receive",
       R"({"lines":[{"asnLineId":"7","qcStatus":"QC_PASS","quantity":"5"}]})", "AsnService",
       "Receive"},
      {"asn receive with lot and expiry",
       [](ApiClient& api) {
         // The optional expiryDate and lotName take their sorted places. expiryDate stays the text
         // it was given.
         run(api.asnService().receive({.asnId = 42,
                                       .lines = QList<AsnServiceV1ReceiveAsnLine>{
                                           {.asnLineId = 7,
                                            .expiryDate = "2025-01-31",
                                            .lotName = "L1",
                                            .qcStatus = AsnServiceV1AsnQcStatus::qcPending,
                                            .quantity = 1}}}));
       },
       "POST", "/app/v1/asns/42/receive",
       R"({"lines":[{"asnLineId":"7","expiryDate":"2025-01-31","lotName":"L1","qcStatus":"QC_PENDING","quantity":"1"}]})",
       "AsnService", "Receive"},
      {"asn putaway empty", [](ApiClient& api) { run(api.asnService().putaway({.asnId = 42})); },
       "POST", "/app/v1/asns/42/putaway", R"({"lines":[]})", "AsnService", "Putaway"},
      {"asn putaway",
       [](ApiClient& api) {
         // targetLocationId is written as a string. The row before leaves lines unset and expects
         // "lines":[].
         run(api.asnService().putaway(
             {.asnId = 42,
              .lines = QList<AsnServiceV1PutawayAsnLine>{
                  {.asnLineId = 7, .quantity = 5, .targetLocationId = 12}}}));
       },
       "POST", "/app/v1/asns/42/putaway",
       R"({"lines":[{"asnLineId":"7","quantity":"5","targetLocationId":"12"}]})", "AsnService",
       "Putaway"},
      {"asn confirm declare names",
       [](ApiClient& api) {
         // The first line sets only asnLineId, so its object has only that key. Unset fields are
         // dropped element by element.
         run(api.asnService().confirmDeclareNames(
             {.asnId = 42,
              .lines = QList<AsnServiceV1ConfirmDeclareLine>{
                  {.asnLineId = 7}, {.asnLineId = 8, .declareNameSnapshot = "Cable"}}}));
       },
       "POST", "/app/v1/asns/42:confirm-declare-names",
       R"({"lines":[{"asnLineId":"7"},{"asnLineId":"8","declareNameSnapshot":"Cable"}]})",
       "AsnService", "ConfirmDeclareNames"},

      // --- returns -------------------------------------------------------------------------------
      {"rma list", [](ApiClient& api) { run(api.rmaService().list({})); }, "GET", "/app/v1/rmas",
       nullptr, "RmaService", "List"},
      {"rma get", [](ApiClient& api) { run(api.rmaService().get({.id = 9})); }, "GET",
       "/app/v1/rmas/9", nullptr, "RmaService", "Get"},
      {"rma by number",
       [](ApiClient& api) { run(api.rmaService().getByNumber({.number = "R/1"})); }, "GET",
       "/app/v1/rmas/by-number/R%2F1", nullptr, "RmaService", "GetByNumber"},
      {"rma receive",
       [](ApiClient& api) {
         // rmaId goes into the path. qcFail is written as "QC_FAIL".
         run(api.rmaService().receive(
             {.lines =
                  QList<RmaServiceV1ReceiveRmaLine>{{.qcStatus = RmaServiceV1RmaQcStatus::qcFail,
                                                     .quantity = 2,
                                                     .rmaLineId = 31}},
              .rmaId = 9}));
       },
       "POST", "/app/v1/rmas/9/receive",
       R"({"lines":[{"qcStatus":"QC_FAIL","quantity":"2","rmaLineId":"31"}]})", "RmaService",
       "Receive"},
      {"rma settle",
       [](ApiClient& api) {
         // Two lines with the same rmaLineId are both sent, in order. targetLocationId appears
         // only on the restock line that sets it.
         run(api.rmaService().settleDisposition(
             {.lines =
                  QList<RmaServiceV1SettleRmaLine>{
                      {.disposition = RmaServiceV1RmaDisposition::dispositionRework,
                       .quantity = 1,
                       .rmaLineId = 31},
                      {.disposition = RmaServiceV1RmaDisposition::dispositionRestock,
                       .quantity = 1,
                       .rmaLineId = 31,
                       .targetLocationId = 12}},
              .rmaId = 9}));
       },
       "POST", "/app/v1/rmas/9:settle",
       R"({"lines":[{"disposition":"DISPOSITION_REWORK","quantity":"1","rmaLineId":"31"},{"disposition":"DISPOSITION_RESTOCK","quantity":"1","rmaLineId":"31","targetLocationId":"12"}]})",
       "RmaService", "SettleDisposition"},
  };
}

}  // namespace

// Data-driven over the call table, plus two checks on the clients as a whole.
class TestApiCalls : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Rows carry only the table index. eachCall rebuilds the table and picks its case by that index.
  void eachCall_data() {
    QTest::addColumn<int>("index");
    const auto table = callTable();
    for (int i = 0; i < table.size(); ++i) QTest::newRow(table[i].name) << i;
  }

  // Each row gets its own transport and client, so the call count seen here belongs to this case
  // alone.
  void eachCall() {
    QFETCH(int, index);
    const CallCase c = callTable().at(index);
    RecordingTransport transport;
    ApiClient api(transport);
    c.invoke(api);
    // Exactly one request per row. A second request or none at all fails the row before any field
    // is compared.
    QCOMPARE(transport.calls().size(), 1);
    const auto& sent = transport.last();
    QCOMPARE(sent.method, QString::fromLatin1(c.verb));
    // The table paths are ASCII with escapes already applied, so this compares the client's
    // encoding exactly.
    QCOMPARE(sent.path, QString::fromUtf8(c.path));
    // A null `body` demands that no body be sent. Otherwise the bytes must match exactly, so "{}"
    // and no body are different outcomes.
    if (c.body) {
      QVERIFY(sent.body.has_value());
      QCOMPARE(*sent.body, QByteArray(c.body));
    } else {
      QVERIFY(!sent.body.has_value());
    }
    // Both meta names must match the row's service and method.
    QCOMPARE(sent.meta,
             (TransportMeta{QString::fromLatin1(c.service), QString::fromLatin1(c.method)}));
  }

  // The table above reaches every call of every client at least once.
  void tableCoversEveryCall() {
    // Keys are "Service.Method", so rows that repeat a call collapse into one entry.
    QSet<QString> covered;
    for (const CallCase& c : callTable())
      covered.insert(QString::fromLatin1(c.service) + '.' + QString::fromLatin1(c.method));
    // The distinct calls must equal the schema's count, and the next two lines pin the counts to
    // 23 clients and 83 calls. A call added to the schema fails here until the table gains a row
    // and these numbers change.
    QCOMPARE(covered.size(), api_schema::calls);
    QCOMPARE(api_schema::clients, 23);
    QCOMPARE(api_schema::calls, 83);
  }

  // Each getter makes its client once and hands out the same one afterwards.
  void clientsAreMadeOnce() {
    // Comparing addresses shows that each getter hands back the same object on every call.
    RecordingTransport transport;
    ApiClient api(transport);
    QCOMPARE(&api.stockPickingService(), &api.stockPickingService());
    QCOMPARE(&api.authenticationService(), &api.authenticationService());
  }
};

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestApiCalls)
#include "tst_api_calls.moc"
