import QtQuick

// Tells why the program could not start. Plain Qt Quick only: the theme and the control style
// may be what failed. The message can be selected and copied for support. The Close button, which
// has the focus, and the Esc and Enter keys close the window.
Window {
    id: window

    required property string message
    property string closeText: "Close"

    width: 640
    height: 240
    visible: true
    title: "Tarvolt WMS"
    color: palette.window

    SystemPalette {
        id: palette
    }

    Shortcut {
        sequences: ["Esc", "Return", "Enter"]
        onActivated: window.close()
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        anchors.bottomMargin: 24 + closeButton.height + 16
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

    Rectangle {
        id: closeButton
        objectName: "startupFailureClose"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: Math.max(96, closeLabel.implicitWidth + 40)
        height: 36
        radius: 6
        focus: true
        activeFocusOnTab: true
        color: closeTouch.pressed ? palette.mid : palette.button
        border.width: closeButton.activeFocus ? 2 : 1
        border.color: closeButton.activeFocus ? palette.highlight : palette.mid
        Keys.onSpacePressed: window.close()

        Text {
            id: closeLabel
            anchors.centerIn: parent
            text: window.closeText
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: palette.buttonText
        }
        MouseArea {
            id: closeTouch
            anchors.fill: parent
            onClicked: window.close()
        }
    }
}
