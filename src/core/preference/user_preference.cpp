/*
 * Converts the preference record between the stored JSON text and the struct. The three named
 * fields are handled one by one. The thirteen flags go through kFlags, which pairs each key with a
 * member pointer so that reading, the object form and the text form share one list and one order.
 */
#include "core/preference/user_preference.h"

#include <QJsonDocument>
#include <array>
#include <cmath>
#include <limits>

#include "api/json_writer.h"
#include "core/utilities/logger.h"

namespace {

// member points to a bool field of UserPreference and is applied as p.*member or this->*member.
struct Flag {
  QLatin1String key;
  bool UserPreference::*member;
};

// In field order, after language, themeMode and fontSize.
const std::array<Flag, 13> kFlags{{
    {QLatin1String("allowNotifications"), &UserPreference::allowNotifications},
    {QLatin1String("soundEnabled"), &UserPreference::soundEnabled},
    {QLatin1String("vibrationEnabled"), &UserPreference::vibrationEnabled},
    {QLatin1String("badgeEnabled"), &UserPreference::badgeEnabled},
    {QLatin1String("anonymousMode"), &UserPreference::anonymousMode},
    {QLatin1String("shareAnalytics"), &UserPreference::shareAnalytics},
    {QLatin1String("dataCollection"), &UserPreference::dataCollection},
    {QLatin1String("locationSharing"), &UserPreference::locationSharing},
    {QLatin1String("autoPlayMedia"), &UserPreference::autoPlayMedia},
    {QLatin1String("showPreviews"), &UserPreference::showPreviews},
    {QLatin1String("useBiometric"), &UserPreference::useBiometric},
    {QLatin1String("hapticFeedback"), &UserPreference::hapticFeedback},
    {QLatin1String("rememberLogin"), &UserPreference::rememberLogin},
}};

const QLatin1String kLanguage("language");
const QLatin1String kThemeMode("themeMode");
const QLatin1String kFontSize("fontSize");

}  // namespace

UserPreference UserPreference::fromJson(const QString& text) {
  UserPreference p;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  // Empty, invalid or non-object text is reported, and the defaults are returned.
  if (!doc.isObject()) {
    fatal(QStringLiteral("stored user preference is not a JSON object; using the defaults"));
    return p;
  }
  const QJsonObject o = doc.object();
  // A missing key gives an undefined value, which fails every type test here and keeps the
  // default.
  if (const QJsonValue v = o.value(kLanguage); v.isString()) p.language = v.toString();
  if (const QJsonValue v = o.value(kThemeMode); v.isString()) p.themeMode = v.toString();
  if (const QJsonValue v = o.value(kFontSize); v.isDouble()) {
    // A number, truncated toward zero; one that no int can hold keeps the default.
    const double size = std::trunc(v.toDouble());
    // For example, 13.9 becomes 13 and -2.7 becomes -2, while 3e9 is beyond int and leaves 12.
    if (size >= std::numeric_limits<int>::min() && size <= std::numeric_limits<int>::max())
      p.fontSize = static_cast<int>(size);
  }
  for (const Flag& f : kFlags) {
    // A flag given as 0 or "true" is not a bool and keeps its default of true.
    if (const QJsonValue v = o.value(f.key); v.isBool()) p.*f.member = v.toBool();
  }
  return p;
}

QJsonObject UserPreference::toProto3Json() const {
  QJsonObject o;
  o.insert(kLanguage, language);
  o.insert(kThemeMode, themeMode);
  o.insert(kFontSize, fontSize);
  for (const Flag& f : kFlags) o.insert(f.key, this->*f.member);
  return o;
}

QString UserPreference::toJsonText() const {
  // QJsonObject sorts its keys; the stored text keeps field order.
  JsonWriter w;
  w.beginObject();
  w.key(kLanguage);
  w.string(language);
  w.key(kThemeMode);
  w.string(themeMode);
  w.key(kFontSize);
  w.number(fontSize);
  // Reordering kFlags changes the key order of every newly stored text.
  for (const Flag& f : kFlags) {
    w.key(f.key);
    w.boolean(this->*f.member);
  }
  w.endObject();
  return QString::fromUtf8(w.take());
}
