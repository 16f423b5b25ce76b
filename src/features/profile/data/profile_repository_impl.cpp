/*
 * Implements each profile operation as one call on the user-profile service client. Each builds
 * its request from the arguments and awaits the call through mapped, which turns a failed server
 * call into the matching profile failure. Only getMe reads a reply, converting the user record,
 * and only uploadAvatar reads one too, returning the picture's address. The avatar file is read
 * whole and sent as Base64 text.
 */
#include "features/profile/data/profile_repository_impl.h"

#include <QFile>
#include <stdexcept>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/user_profile.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/profile/data/profile_dto.h"
#include "features/profile/domain/profile_failure.h"

namespace {

// Awaits a call and turns a failed server call into its profile failure; every other error
// passes through.
constexpr ServerFailures<ProfileUnauthorizedFailure, ProfileRejectedFailure, ProfileNetworkFailure,
                         ProfileUnknownFailure>
    mapped;

// Opening and reading are checked separately, so a file that opens but then fails to read throws
// as well. The std::runtime_error is thrown before any call is made and passes through unmapped.
QByteArray readWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read the picture file: " + file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error("cannot read the picture file: " + file.errorString().toStdString());
  return bytes;
}

}  // namespace

QCoro::Task<ProfileInfo> ProfileRepositoryImpl::getMe() {
  co_return profile_dto::fromDto(co_await mapped(client_.getUser()));
}

QCoro::Task<void> ProfileRepositoryImpl::updateProfile(QString nickname, QString realname) {
  IdentityServiceV1User data;
  // An empty text leaves that field unset in the request; with both texts empty, the request
  // carries neither field.
  if (!nickname.isEmpty()) data.nickname = nickname;
  if (!realname.isEmpty()) data.realname = realname;
  IdentityServiceV1UpdateUserRequest request;
  request.data = std::move(data);
  co_await mapped(client_.updateUser(std::move(request)));
}

QCoro::Task<QString> ProfileRepositoryImpl::uploadAvatar(QString filePath) {
  IdentityServiceV1UploadAvatarRequest request;
  // For example, the three bytes 0x01 0x02 0x03 become the four characters AQID; Base64 output is
  // plain ASCII, so reading it as Latin-1 keeps it exact.
  request.imageBase64 = QString::fromLatin1(readWhole(filePath).toBase64());
  const auto reply = co_await mapped(client_.uploadAvatar(std::move(request)));
  // A reply without a url gives an empty string rather than a failure.
  co_return reply.url.value_or(QString());
}

QCoro::Task<void> ProfileRepositoryImpl::deleteAvatar() {
  co_await mapped(client_.deleteAvatar());
}

QCoro::Task<void> ProfileRepositoryImpl::changePassword(QString currentPassword,
                                                        QString newPassword) {
  IdentityServiceV1ChangePasswordRequest request;
  request.newPassword = std::move(newPassword);
  // The caller's current password goes into the request as oldPassword.
  request.oldPassword = std::move(currentPassword);
  co_await mapped(client_.changePassword(std::move(request)));
}

QCoro::Task<void> ProfileRepositoryImpl::sendContactVerification(QString contact, bool phone) {
  IdentityServiceV1VerifyContactRequest request;
  // The code is always empty here: the server makes it.
  if (phone) {
    IdentityServiceV1PhoneVerification verification;
    verification.code = QString();
    verification.phone = contact;
    request.phone = std::move(verification);
  } else {
    IdentityServiceV1EmailVerification verification;
    verification.code = QString();
    verification.email = contact;
    request.email = std::move(verification);
  }
  co_await mapped(client_.verifyContact(std::move(request)));
}

QCoro::Task<void> ProfileRepositoryImpl::bindContact(QString code, QString contact, bool phone) {
  IdentityServiceV1BindContactRequest request;
  // The two bindings name the code differently: code for a phone, verificationCode for an email.
  if (phone) {
    IdentityServiceV1BindPhoneRequest binding;
    binding.code = code;
    binding.phone = contact;
    request.phone = std::move(binding);
  } else {
    IdentityServiceV1BindEmailRequest binding;
    binding.email = contact;
    binding.verificationCode = code;
    request.email = std::move(binding);
  }
  co_await mapped(client_.bindContact(std::move(request)));
}

std::unique_ptr<ProfileRepository> createProfileRepository(ServiceRegistry& registry) {
  // The repository keeps a reference to the ApiClient's user-profile service client, so that
  // client must outlive it.
  return std::make_unique<ProfileRepositoryImpl>(registry.get<ApiClient>().userProfileService());
}
