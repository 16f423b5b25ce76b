import QtQuick
import QtQuick.Layouts
import Tarvolt

// The text of a table cell: one line, 13, in the scheme's onSurface, cut with an ellipsis; `bold`
// draws it at weight 600, `color` replaces the text colour. `tabular` asks for figures of one
// width: the families the application uses draw them so already, and Qt 6.4 has no font-feature
// switch to force it. A cut text shows whole in a tool tip.
//
// A plain Text, not a styled Label, and the tool tip's hover is made the first time the text is
// cut: a table page makes tens of these at once and hardly any is ever cut.
Text {
    id: cellText

    property bool bold: false
    property bool tabular: false
    property bool tipMade: false

    Layout.fillWidth: true
    maximumLineCount: 1
    // Cells show server data: never read as markup.
    textFormat: Text.PlainText
    elide: Text.ElideRight
    color: Theme.colorScheme.onSurface
    font.pixelSize: 13
    font.weight: bold ? Font.DemiBold : Font.Normal

    onTruncatedChanged: {
        if (!truncated || tipMade)
            return;
        tipMade = true;
        Qt.createComponent("../ElisionTip.qml").createObject(cellText);
    }
}
