/*
 * Small decisions for the profile page: failure keys, the version foot, avatar addresses, contact
 * text, the password dialog's checks, and the mapping between the appearance segments' indexes and
 * theme modes, locales and accent colours. Every function works only from its arguments except
 * accentSwatches, which builds its list on the first call and hands back that same list
 * afterwards. The index functions come in pairs, and each pair inverts the other for its valid
 * indexes.
 */
#include "features/profile/presentation/profile_rules.h"

#include <QUrl>

#include "core/errors/describe_failure.h"
#include "core/themes/status_palette.h"
#include "core/utilities/format_utils.h"
#include "core/widgets/remote_image.h"
#include "features/profile/domain/profile_failure.h"

namespace profile_rules {

QString currentFailureKey(const QString& what) {
  // The classifier rethrows the handled error to learn its type: only a ProfileFailure gives its
  // own key, and anything else gives nullopt, so describeFailure falls back to the unknown key
  // passed below.
  const auto known = [](const std::exception_ptr& error) -> std::optional<QString> {
    try {
      std::rethrow_exception(error);
    } catch (const ProfileFailure& failure) {
      return failure.messageKey();
    } catch (...) {
      return std::nullopt;
    }
  };
  // std::current_exception is non-null only while a handler is active, hence the rule to call this
  // inside a catch block.
  return describeFailure(std::current_exception(), what,
                         ProfileFailure::messageKeyOf(ProfileFailure::Kind::unknown), known);
}

QString versionFoot(const QString& versionText) {
  const QString name = QStringLiteral("Tarvolt WMS");
  // For example, "1.2+34" gives the name followed by " v1.2+34"; an empty text gives the name
  // alone.
  return versionText.isEmpty() ? name : name + QStringLiteral(" v") + versionText;
}

QString avatarSource(const std::optional<QString>& url, int revision) {
  if (!url) return {};
  // An address that is not a web address gives an empty source here too; avatarRefused reports
  // that case separately.
  const std::optional<QUrl> address = remote_image::webAddress(*url);
  if (!address) return {};
  // Revision 3, for example, gives the tag "r3".
  return remote_image::viewSource(*address, QStringLiteral("r%1").arg(revision)).toString();
}

bool avatarRefused(const std::optional<QString>& url) {
  // A missing or blank address is not refused, because there is simply no avatar; only a non-blank
  // address that webAddress rejects counts.
  return url && !url->trimmed().isEmpty() && !remote_image::webAddress(*url);
}

QString contactText(const QString& value) {
  return valueOrDash(value, kEmDash);
}

const QList<QRgb>& accentSwatches() {
  // A function-local static is built once. The order of this list fixes each swatch's index.
  static const QList<QRgb> swatches = [] {
    QList<QRgb> list;
    for (StatusPalette::Color c :
         {StatusPalette::SignalBlue, StatusPalette::SignalGreen, StatusPalette::SignalViolet,
          StatusPalette::SignalGold, StatusPalette::SignalMagenta, StatusPalette::SignalCyan})
      list.append(StatusPalette::of(c).rgba());
    return list;
  }();
  return swatches;
}

int swatchIndexOf(const std::optional<QColor>& seed) {
  if (!seed || !seed->isValid()) return -1;
  // The match is on the exact ARGB value, so a colour that differs in any channel, alpha included,
  // gives -1, as does an absent colour.
  return int(accentSwatches().indexOf(seed->rgba()));
}

int themeModeIndex(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return 1;
    case ThemeMode::dark:
      return 2;
    case ThemeMode::system:
      // The system mode leaves the switch and gets index 0 below.
      break;
  }
  return 0;
}

std::optional<ThemeMode> themeModeAt(int index) {
  switch (index) {
    case 0:
      return ThemeMode::system;
    case 1:
      return ThemeMode::light;
    case 2:
      return ThemeMode::dark;
    // An index outside 0–2 gives nullopt, not a mode.
    default:
      return std::nullopt;
  }
}

int languageIndex(const AppLocale& locale) {
  // Only the language code is compared, so en with any region, such as GB, gives 1.
  return locale.languageCode == QLatin1String("en") ? 1 : 0;
}

std::optional<AppLocale> languageAt(int index) {
  // This is the inverse of languageIndex for 0 and 1; every other index gives nullopt.
  if (index == 0) return AppLocale{QStringLiteral("zh"), QStringLiteral("CN")};
  if (index == 1) return AppLocale{QStringLiteral("en"), QStringLiteral("US")};
  return std::nullopt;
}

PasswordErrors validatePasswordChange(const QString& current, const QString& fresh,
                                      const QString& confirm) {
  PasswordErrors errors;
  // Only emptiness is checked, so a password of spaces passes.
  if (current.isEmpty()) errors.current = QStringLiteral("passwordHint");
  if (fresh.isEmpty()) errors.fresh = QStringLiteral("passwordHint");
  // The comparison is exact. An empty new password with an empty confirmation flags only the fresh
  // field.
  if (confirm != fresh) errors.confirm = QStringLiteral("profilePasswordMismatch");
  return errors;
}

}  // namespace profile_rules
