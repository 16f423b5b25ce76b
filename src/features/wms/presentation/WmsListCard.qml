import QtQuick
import QtQuick.Layouts
import Tarvolt

// A titled card of dense rows (the lots, the recent movements), as tall as its rows.
OrvaneCard {
    id: card

    property string title
    property var model
    property Component delegate

    marginHorizontal: 0
    marginVertical: 0
    implicitHeight: content.implicitHeight + 32

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4
        Text {
            textFormat: Text.PlainText
            text: card.title
            color: Theme.colorScheme.onSurface
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Repeater {
            model: card.model
            delegate: card.delegate
        }
    }
}
