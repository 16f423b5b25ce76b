#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "core/preference/theme_mode.h"
#include "core/themes/app_locale.h"

// The profile page's small decisions, as plain functions.
namespace profile_rules {

// The catalog key for the failure being handled (call it in a catch block): a profile failure's
// own text, else the unknown text, and then the error is logged with its type, since nothing
// else would tell of it.
QString currentFailureKey(const QString& what);

// The foot of the page: the product name, with " v<version>" when the version is known.
QString versionFoot(const QString& versionText);

// The address the page loads the avatar from: a web address, through the raster-only picture
// provider. The revision (raised by every load of the profile) rides in the view's address, never
// in the server's: a picture replaced under the same address is fetched again instead of coming
// from the image cache. Empty for no avatar and for an address that is not a web address.
QString avatarSource(const std::optional<QString>& url, int revision);
// The profile names an avatar address that is not loaded (not a web address): the page shows the
// broken-image icon for it.
bool avatarRefused(const std::optional<QString>& url);

// A contact on the account card: the value, or an em dash when there is none.
QString contactText(const QString& value);

// The accent colours offered, in order, as ARGB values.
const QList<QRgb>& accentSwatches();
// The position of the swatch with exactly this colour; -1 for none or no colour.
int swatchIndexOf(const std::optional<QColor>& seed);

// The theme modes in the order of their segments: system, light, dark.
int themeModeIndex(ThemeMode mode);
std::optional<ThemeMode> themeModeAt(int index);

// The languages in the order of their segments: 中文 (zh_CN), English (en_US). English is
// selected for any locale whose language is "en", Chinese for every other one.
int languageIndex(const AppLocale& locale);
std::optional<AppLocale> languageAt(int index);

// The catalog keys of the password dialog's field messages (empty: the field is fine). Only
// presence and the confirmation are checked here; the server applies its own rules.
struct PasswordErrors {
  QString current;
  QString fresh;
  QString confirm;
  bool ok() const { return current.isEmpty() && fresh.isEmpty() && confirm.isEmpty(); }
  bool operator==(const PasswordErrors&) const = default;
};
PasswordErrors validatePasswordChange(const QString& current, const QString& fresh,
                                      const QString& confirm);

}  // namespace profile_rules
