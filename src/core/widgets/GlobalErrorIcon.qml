import QtQuick
import Tarvolt
import TarvoltStyle

// The application's shared error mark: an outlined error icon, 50 across, in red.
AppIcon {
    name: "error_outline"
    size: 50
    color: StatusPalette.color(StatusPalette.Red)
}
