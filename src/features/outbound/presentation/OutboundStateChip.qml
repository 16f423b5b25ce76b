import QtQuick
import Tarvolt

// A picking state as a small rounded label: its text in a shade of the state's colour that reads
// on the chip, on the same colour at 15 %. `tone` is the colour's name as the page controller gives it.
Rectangle {
    id: chip

    property string text
    property string tone: "grey"
    // The palette's tag colours of the named tones.
    readonly property color toneColour: {
        switch (chip.tone) {
        case "orange":
            return StatusPalette.color(StatusPalette.Orange);
        case "blue":
            return StatusPalette.color(StatusPalette.Blue);
        case "indigo":
            return StatusPalette.color(StatusPalette.Indigo);
        case "purple":
            return StatusPalette.color(StatusPalette.Purple);
        case "green":
            return StatusPalette.color(StatusPalette.Green);
        case "red":
            return StatusPalette.color(StatusPalette.Red);
        default:
            return StatusPalette.color(StatusPalette.Grey);
        }
    }

    implicitWidth: Math.ceil(metrics.advanceWidth) + 16
    implicitHeight: Math.ceil(metrics.height) + 6
    radius: 6
    color: Qt.rgba(chip.toneColour.r, chip.toneColour.g, chip.toneColour.b, 0.15)

    TextMetrics {
        id: metrics
        text: chip.text
        font: label.font
    }
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: chip.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.Medium
        color: StatusPalette.textOn(chip.toneColour, Theme.card.color, Theme.scaffoldBackgroundColor,
                                    0.15)

        ElisionTip {}
    }
}
