import QtQuick
import QtQuick.Layouts
import Tarvolt

// One lot: its name over the expiry line, the status tag and the remaining quantity at the right.
RowLayout {
    id: row

    required property string lotName
    required property string expiryLine
    required property string tagText
    required property color tagColor
    required property string remainingLine

    Layout.fillWidth: true
    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.lotName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.colorScheme.onSurface
            font.pixelSize: 14

            ElisionTip {}
        }
        Text {
            Layout.fillWidth: true
            text: row.expiryLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.semantic.textSecondary
            font.pixelSize: 12

            ElisionTip {}
        }
    }
    StatusTag {
        text: row.tagText
        color: row.tagColor
    }
    Text {
        textFormat: Text.PlainText
        text: row.remainingLine
        color: Theme.colorScheme.onSurface
        font.pixelSize: 13
    }
}
