import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The text of a table cell: one line, 13, cut with an ellipsis; `bold` draws it at weight 600,
// `color` replaces the text colour. `tabular` asks for figures of one width: the families the
// application uses draw them so already, and Qt 6.4 has no font-feature switch to force it. A cut
// text shows whole in a tool tip.
Label {
    property bool bold: false
    property bool tabular: false

    Layout.fillWidth: true
    maximumLineCount: 1
    // Cells show server data: never read as markup.
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font.pixelSize: 13
    font.weight: bold ? Font.DemiBold : Font.Normal
    lineHeight: 1

    ElisionTip {}
}
