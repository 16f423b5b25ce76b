import QtQuick
import QtQuick.Layouts
import Tarvolt

// One recent picking: its number over its type and state labels.
ColumnLayout {
    id: row

    required property string pickingNumber
    required property string subtitle

    Layout.fillWidth: true
    spacing: 2

    Text {
        Layout.fillWidth: true
        text: row.pickingNumber
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colorScheme.onSurface
        font.pixelSize: 14

        ElisionTip {}
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: row.subtitle
        elide: Text.ElideRight
        color: Theme.semantic.textSecondary
        font.pixelSize: 12

        ElisionTip {}
    }
}
