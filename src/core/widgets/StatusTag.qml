import QtQuick
import Tarvolt

// A status pill: the text (plain, one line) in a shade of `color` that reads on the pill, on the
// same colour at `tint`. A text cut short shows whole in a tool tip.
Item {
    id: tag

    property string text
    property color color: Theme.colorScheme.primary
    // How strongly the pill shows its colour, its corner radius and the room above and below
    // the text (a chip is a squarer, slightly taller pill).
    property real tint: 0.12
    property real radius: height / 2
    property real verticalPadding: 2

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 2 * tag.verticalPadding

    Rectangle {
        objectName: "statusPill"
        anchors.fill: parent
        radius: tag.radius
        color: Qt.rgba(tag.color.r, tag.color.g, tag.color.b, tag.tint)
    }
    ElidingText {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 16)
        text: tag.text
        font.pixelSize: 12
        font.weight: Font.Medium
        color: StatusPalette.textOn(tag.color, Theme.card.color, Theme.scaffoldBackgroundColor,
                                    tag.tint)
    }
}
