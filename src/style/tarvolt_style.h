#pragma once

class QQmlEngine;

// The application's control style (QML module TarvoltStyle).
namespace tarvolt_style {
// Selects the style for every Qt Quick Controls import and sets the application font (the theme's
// family with its fallbacks), so that controls only choose sizes and weights. Call after the
// application object exists and before the first document is loaded.
void install(QQmlEngine& engine);
}  // namespace tarvolt_style
