#include "style/tarvolt_style.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include "core/themes/app_font.h"
#include "core/themes/app_text_theme.h"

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
  // The font and the type scale do not depend on the colours, so no whole theme is built here.
  QFont font = QGuiApplication::font();
  font.setFamilies(QStringList{AppFont::fontFamily()} + AppFont::fontFamilyFallback());
  font.setPixelSize(qRound(appTextTheme(ColorScheme{}).bodyMedium.pixelSize));
  QGuiApplication::setFont(font);
}
