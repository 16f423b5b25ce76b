#pragma once

#include <QJsonObject>
#include <QString>

// The user's preferences, stored together as one JSON object under "USER_PREFERENCE". Only
// `language` and `themeMode` are changed by the application; the other fields are kept and
// written back as read. Every field has a default, used for a missing record and a missing key.
struct UserPreference {
  QString language = QStringLiteral("zh_CN");
  QString themeMode = QStringLiteral("system");  // "system", "light" or "dark"
  int fontSize = 12;
  bool allowNotifications = true;
  bool soundEnabled = true;
  bool vibrationEnabled = true;
  bool badgeEnabled = true;
  bool anonymousMode = true;
  bool shareAnalytics = true;
  bool dataCollection = true;
  bool locationSharing = true;
  bool autoPlayMedia = true;
  bool showPreviews = true;
  bool useBiometric = true;
  bool hapticFeedback = true;
  bool rememberLogin = true;

  // Reads the stored text. Whatever cannot be read (text that is not a JSON object, a missing or
  // null key, a value of the wrong type) takes its default; this never fails.
  static UserPreference fromJson(const QString& text);
  // All 16 keys with their current values.
  QJsonObject toProto3Json() const;
  // The stored form: the same object as compact JSON text, keys in field order.
  QString toJsonText() const;

  bool operator==(const UserPreference&) const = default;
};
