import QtQuick
import Tarvolt

// The floating snack bar at the bottom of its parent: the queue's current message as plain text,
// 13 in white on the theme's snack bar colour (or the message's own), corner radius 10, 24 from
// the sides and 12 from the bottom.
Item {
    id: host

    property SnackBarQueue queue: null

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: bar.height + 2 * Theme.snackBar.insetVertical
    z: 100

    Connections {
        target: host.queue
        function onCurrentChanged() {
            if (host.queue.showing)
                bar.lastText = host.queue.text;
        }
    }

    Rectangle {
        id: bar
        objectName: "snackBar"

        readonly property bool showing: host.queue !== null && host.queue.showing
        // The text stays while the bar fades out.
        property string lastText: ""

        x: Theme.snackBar.insetHorizontal
        y: Theme.snackBar.insetVertical
        width: host.width - 2 * Theme.snackBar.insetHorizontal
        height: message.implicitHeight + 28
        radius: Theme.snackBar.radius
        color: host.queue && host.queue.color.valid ? host.queue.color : Theme.snackBar.backgroundColor
        opacity: showing ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }

        Text {
            id: message
            objectName: "snackBarText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: bar.lastText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.snackBar.contentSize
            color: Theme.snackBar.contentColor
        }
    }
}
