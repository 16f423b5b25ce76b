import QtQuick
import Tarvolt

// A picking state as a small rounded label: the kit's status pill, squarer and on the state's
// colour at 15 %. `color` is the state's colour as the page controller gives it.
StatusTag {
    color: StatusPalette.color(StatusPalette.Grey)
    tint: 0.15
    radius: 6
    verticalPadding: 3
}
