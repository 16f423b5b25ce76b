import QtQuick
import Tarvolt

// Stands in for a part of a screen that could not be built: the shared error mark, "an error
// occurred" and the failure's text (plain), so the failure stays visible without ending the
// program.
Item {
    id: widget

    property string message: ""

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        GlobalErrorIcon {
            objectName: "errorMark"
            anchors.horizontalCenter: parent.horizontalCenter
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
            objectName: "errorMessage"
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
