/*
 * Builds font family lists for a given platform; the forms without an argument pass the platform
 * fixed at build time. Each call builds a new list.
 */
#include "core/themes/app_font.h"

QStringList AppFont::fontFamilyFallback() {
  return fontFamilyFallbackFor(currentPlatform());
}

QStringList AppFont::emojiFontFamily() {
  return emojiFontFamilyFor(currentPlatform());
}

QStringList AppFont::fontFamilyFallbackFor(Platform platform) {
  // The system font comes first on every platform, ahead of the platform's own CJK families.
  QStringList families{QStringLiteral("system-font")};
  switch (platform) {
    case Platform::Windows:
      families << QStringLiteral("Microsoft YaHei");
      break;
    case Platform::Apple:
      families << QStringLiteral("PingFang SC");
      break;
    case Platform::Other:
      // The CJK families that Linux distributions ship, before the branded ones below.
      families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Source Han Sans SC")
               << QStringLiteral("WenQuanYi Micro Hei");
      break;
  }
  // These families follow on every platform, so one can appear twice; for Apple, PingFang SC sits
  // at index 1 and again at index 2.
  families << QStringLiteral("PingFang SC") << QStringLiteral("HarmonyOS Sans SC")
           << QStringLiteral("MiSans") << QStringLiteral("Microsoft YaHei")
           << QStringLiteral("sans-serif");
  // The emoji family always ends the list, after sans-serif.
  families << emojiFontFamilyFor(platform);
  return families;
}

QStringList AppFont::emojiFontFamilyFor(Platform platform) {
  switch (platform) {
    case Platform::Windows:
      return {QStringLiteral("Segoe UI Emoji")};
    case Platform::Apple:
      return {QStringLiteral("Apple Color Emoji")};
    case Platform::Other:
      break;
  }
  // Windows and Apple return inside the switch, so only Other reaches this line.
  return {QStringLiteral("Noto Color Emoji")};
}
