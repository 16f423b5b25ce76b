#pragma once

// How the application picks light or dark: following the operating system, or fixed.
enum class ThemeMode { system, light, dark };
