import QtQuick
import Tarvolt

// One key figure: a small muted label over its value ("—" while it is unknown).
Item {
    id: cell

    property string label
    property string value
    property color valueColor: Theme.colorScheme.onSurface

    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: cell.label
            elide: Text.ElideRight
            color: Theme.semantic.textSecondary
            font.pixelSize: 12

            ElisionTip {}
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: cell.value
            elide: Text.ElideRight
            color: cell.valueColor
            font.pixelSize: 24
            font.weight: Font.Bold

            ElisionTip {}
        }
    }
}
