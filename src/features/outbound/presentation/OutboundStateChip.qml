import QtQuick

// A picking state as a small rounded label: its text in the state's colour on the same colour at
// 15 %. `tone` is the colour's name as the page controller gives it.
Rectangle {
    id: chip

    property string text
    property string tone: "grey"
    // The material palette's shades of the named colours.
    readonly property color toneColour: {
        switch (chip.tone) {
        case "orange":
            return "#FF9800";
        case "blue":
            return "#2196F3";
        case "indigo":
            return "#5C6BC0";
        case "purple":
            return "#9C27B0";
        case "green":
            return "#4CAF50";
        case "red":
            return "#F44336";
        default:
            return "#9E9E9E";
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
        color: chip.toneColour
    }
}
