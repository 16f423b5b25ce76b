import QtQuick
import Tarvolt
import TarvoltStyle

// A narrow quick entry: icon in a tinted square over its label (on two lines when one is too
// short for it), with the pending count in the error colour at the top right when there is one.
OrvaneCard {
    id: tile

    property string label
    property string iconName
    property string badge

    interactive: true
    marginHorizontal: 0
    marginVertical: 0
    padding: 8
    implicitHeight: Math.max(88, entry.implicitHeight + 2 * padding)

    Column {
        id: entry
        anchors.centerIn: parent
        width: parent.width
        // Compact enough that a label on two lines keeps the tile at its height.
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 34
            height: 34
            radius: 9
            color: Theme.colorScheme.secondaryContainer
            AppIcon {
                anchors.centerIn: parent
                size: 20
                name: tile.iconName
                color: Theme.colorScheme.onSecondaryContainer
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            objectName: "wmsTileLabel"
            text: tile.label
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
            lineHeight: 0.9
            color: Theme.colorScheme.onSurface
            font.pixelSize: 13

            ElisionTip {}
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.top: parent.top
        anchors.right: parent.right
        visible: tile.badge !== ""
        text: tile.badge
        color: Theme.colorScheme.error
        font.pixelSize: 13
        font.weight: Font.Bold
    }
}
