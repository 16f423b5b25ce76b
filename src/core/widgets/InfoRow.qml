import QtQuick
import Tarvolt

// A label and its value on one row: the label in a 76-wide column, the value (as plain text, "-"
// when empty) filling the rest; both start at the top.
Item {
    id: row

    property string label
    property string value

    implicitWidth: 76 + valueText.implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 8

    Text {
        id: labelText
        y: 4
        width: 76
        text: row.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        lineHeight: 1.5
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.55) : "#86909C"
    }
    Text {
        id: valueText
        objectName: "infoValue"
        x: 76
        y: 4
        width: row.width - 76
        text: WidgetRules.valueOrDash(row.value)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        font.weight: Theme.textTheme.bodyMedium.weight
        color: Theme.textTheme.bodyMedium.color
    }
}
