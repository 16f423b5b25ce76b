#pragma once

class ServiceRegistry;

// Registers the appearance services, each made on first use: the AppThemeCubit, and the
// ThemeController (the QML singleton Theme) following it and the operating system's light/dark
// setting. Start-up calls this after registering the UserPreferenceCache.
void registerThemeServices(ServiceRegistry& registry);
