import QtQuick
import QtQuick.Layouts
import Tarvolt

// The text of a table cell: one line, 13, in the scheme's onSurface, cut with an ellipsis; `bold`
// draws it at weight 600, `color` replaces the text colour. `tabular` asks for figures of one
// width: the families the application uses draw them so already, and Qt 6.4 has no font-feature
// switch to force it. A cut text shows whole in a tool tip.
//
// A plain text, not a styled Label: a table page makes tens of these at once.
ElidingText {
    property bool bold: false
    property bool tabular: false

    Layout.fillWidth: true
    color: Theme.colorScheme.onSurface
    font.pixelSize: 13
    font.weight: bold ? Font.DemiBold : Font.Normal
}
