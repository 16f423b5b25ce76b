import QtQuick

// Tells why the program could not start. Plain Qt Quick only: the theme and the control style
// may be what failed. The message can be selected and copied for support.
Window {
    id: window

    required property string message

    width: 640
    height: 240
    visible: true
    title: "Tarvolt WMS"
    color: palette.window

    SystemPalette {
        id: palette
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: text.contentHeight
        clip: true

        TextEdit {
            id: text
            objectName: "startupFailureMessage"
            width: parent.width
            text: window.message
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            font.pixelSize: 15
            color: palette.windowText
        }
    }
}
