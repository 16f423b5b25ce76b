import QtQuick
import Tarvolt

// A loading list's status pill. `tone` names its colour (see loadingStatusTone): the theme's
// primary, orange for loaded, green for handed over, the tertiary text colour for cancelled and
// the outline colour for a status the screens do not know.
StatusTag {
    property string tone

    color: tone === "primary" ? Theme.colorScheme.primary
         : tone === "loaded" ? StatusPalette.color(StatusPalette.DarkOrange)
         : tone === "handover" ? StatusPalette.color(StatusPalette.DarkGreen)
         : tone === "tertiary" ? Theme.semantic.textTertiary
         : Theme.colorScheme.outline
}
