#include "core/themes/status_palette.h"

QColor StatusPalette::of(Color color) {
  switch (color) {
    case Orange:
      return QColor::fromRgba(0xFFFF9800);
    case DarkOrange:
      return QColor::fromRgba(0xFFF57C00);
    case Blue:
      return QColor::fromRgba(0xFF2196F3);
    case Indigo:
      return QColor::fromRgba(0xFF5C6BC0);
    case Purple:
      return QColor::fromRgba(0xFF9C27B0);
    case Green:
      return QColor::fromRgba(0xFF4CAF50);
    case DarkGreen:
      return QColor::fromRgba(0xFF388E3C);
    case Red:
      return QColor::fromRgba(0xFFF44336);
    case Grey:
      return QColor::fromRgba(0xFF9E9E9E);
    case SignalRed:
      return QColor::fromRgba(0xFFFA3535);
    case SignalVolcano:
      return QColor::fromRgba(0xFFFA541C);
    case SignalOrange:
      return QColor::fromRgba(0xFFFF8F1F);
    case SignalGold:
      return QColor::fromRgba(0xFFFAAD14);
    case SignalGreen:
      return QColor::fromRgba(0xFF00B578);
    case SignalCyan:
      return QColor::fromRgba(0xFF13C2C2);
    case SignalBlue:
      return QColor::fromRgba(0xFF1677FF);
    case SignalGeekBlue:
      return QColor::fromRgba(0xFF2F54EB);
    case SignalViolet:
      return QColor::fromRgba(0xFF722ED1);
    case SignalMagenta:
      return QColor::fromRgba(0xFFEB2F96);
    case SignalSlate:
      return QColor::fromRgba(0xFF64748B);
    case SignalGrey:
      return QColor::fromRgba(0xFF8C8C8C);
  }
  return QColor::fromRgba(0xFF9E9E9E);
}
