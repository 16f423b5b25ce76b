import QtQuick
import Tarvolt

// Stands in for a part of a screen that could not be built: an error mark, "an error occurred"
// and the failure's text, so the failure stays visible without ending the program.
Item {
    id: widget

    property string message: ""

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        // The shared error mark: a red outlined circle with an exclamation mark, 50 across.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 50
            radius: 25
            color: "transparent"
            border.color: "#F44336"
            border.width: 4
            Text {
                anchors.centerIn: parent
                text: "!"
                color: "#F44336"
                font.pixelSize: 30
                font.weight: Font.Bold
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.errorOccurred
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: Font.Bold
            color: Theme.colorScheme.onSurface
        }
        Text {
            width: parent.width
            text: widget.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            color: Theme.colorScheme.onSurface
        }
    }
}
