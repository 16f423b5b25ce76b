#pragma once

#include <memory>

#include "features/profile/domain/profile_repository.h"

class ServiceRegistry;
class UserProfileServiceClient;

// The profile calls through the user-profile service client. Holds no state of its own.
class ProfileRepositoryImpl final : public ProfileRepository {
 public:
  explicit ProfileRepositoryImpl(UserProfileServiceClient& client) : client_(client) {}

  QCoro::Task<ProfileInfo> getMe() override;
  QCoro::Task<void> updateProfile(QString nickname, QString realname) override;
  QCoro::Task<QString> uploadAvatar(QString filePath) override;
  QCoro::Task<void> deleteAvatar() override;
  QCoro::Task<void> changePassword(QString currentPassword, QString newPassword) override;
  QCoro::Task<void> sendContactVerification(QString contact, bool phone) override;
  QCoro::Task<void> bindContact(QString code, QString contact, bool phone) override;

 private:
  UserProfileServiceClient& client_;
};

// Builds the repository over the registry's ApiClient.
std::unique_ptr<ProfileRepository> createProfileRepository(ServiceRegistry& registry);
