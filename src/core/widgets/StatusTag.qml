import QtQuick
import Tarvolt

// A status pill: the text (plain, one line) in a shade of `color` that reads on the pill, on the
// same colour at 12 %. A text cut short shows whole in a tool tip.
Item {
    id: tag

    property string text
    property color color: Theme.colorScheme.primary

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4

    Rectangle {
        objectName: "statusPill"
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(tag.color.r, tag.color.g, tag.color.b, 0.12)
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 16)
        text: tag.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.Medium
        color: StatusPalette.textOn(tag.color, Theme.card.color, Theme.scaffoldBackgroundColor, 0.12)

        ElisionTip {}
    }
}
