pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tarvolt

// The confirmed arrival matches of a notice: the heading and one dense row per match (picking ·
// SKU, and the matched quantity at the end).
ColumnLayout {
    id: section

    property var matches: []

    objectName: "asnMatchSection"
    spacing: 2

    Text {
        Layout.topMargin: 8
        text: S.asnMatchSection
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.colorScheme.onSurface
    }
    Repeater {
        model: section.matches
        delegate: RowLayout {
            id: matchRow
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Text {
                Layout.fillWidth: true
                text: matchRow.modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            Text {
                text: matchRow.modelData.quantity
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.colorScheme.onSurface
            }
        }
    }
}
