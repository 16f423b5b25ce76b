#include "style/tarvolt_style.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include "core/themes/app_font.h"
#include "core/themes/app_theme_data.h"

// The style module is linked in statically; referring to its registration keeps it in the
// library.
void qml_register_types_TarvoltStyle();

void tarvolt_style::install(QQmlEngine& engine) {
  volatile auto keep = &qml_register_types_TarvoltStyle;
  (void)keep;
  engine.addImportPath(QStringLiteral("qrc:/"));
  // Once per process: the style cannot change after the first document that imports controls.
  if (QQuickStyle::name() != QLatin1String("TarvoltStyle"))
    QQuickStyle::setStyle(QStringLiteral("TarvoltStyle"));
  const AppThemeData theme = getLightTheme();
  QFont font = QGuiApplication::font();
  font.setFamilies(QStringList{theme.fontFamily} + theme.fontFamilyFallback);
  font.setPixelSize(qRound(theme.textTheme.bodyMedium.pixelSize));
  QGuiApplication::setFont(font);
}
