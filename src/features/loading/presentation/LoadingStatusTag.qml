import QtQuick
import Tarvolt

// A loading list's status pill. `tone` names its colour (see loadingStatusTone): the theme's
// primary, orange for loaded, green for handed over, the tertiary text colour for cancelled and
// the outline colour for a status the screens do not know.
StatusTag {
    property string tone

    color: tone === "primary" ? Theme.colorScheme.primary
         : tone === "loaded" ? "#F57C00"
         : tone === "handover" ? "#388E3C"
         : tone === "tertiary" ? Theme.semantic.textTertiary
         : Theme.colorScheme.outline
}
