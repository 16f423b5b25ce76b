import QtQuick
import Tarvolt

// The window's floating snack bar at the bottom of its parent, over every page: the queue's
// current message as plain text, 13 in white on the theme's snack bar colour (or its toast colour
// for a message of a kind, or the message's own colour), corner radius 10, 24 from the sides and
// 12 from the bottom.
Item {
    id: host

    property SnackBarQueue queue: null
    // Kept clear while a sheet shows, so the bar lies above the sheet's buttons.
    property real sheetButtonsHeight: 0

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    // Above the bottom navigation bar while one shows, and above an open sheet's buttons.
    anchors.bottomMargin: Math.max(host.queue ? host.queue.bottomInset : 0, host.sheetButtonsHeight)
    height: bar.height + 2 * Theme.snackBar.insetVertical
    z: 100

    function kindColor(kind) {
        switch (kind) {
        case SnackBarQueue.Info:
            return Theme.snackBarColor.info;
        case SnackBarQueue.Success:
            return Theme.snackBarColor.success;
        case SnackBarQueue.Warning:
            return Theme.snackBarColor.warning;
        case SnackBarQueue.Error:
            return Theme.snackBarColor.error;
        default:
            return Theme.snackBar.backgroundColor;
        }
    }

    Connections {
        target: host.queue
        function onCurrentChanged() {
            if (!host.queue.showing)
                return;
            bar.lastText = host.queue.text;
            bar.lastColor = host.queue.color;
            bar.lastKind = host.queue.kind;
            bar.lastToast = host.queue.toast;
        }
    }

    Rectangle {
        id: bar
        objectName: "snackBar"

        readonly property bool showing: host.queue !== null && host.queue.showing
        // The text and colour stay while the bar fades out.
        property string lastText: ""
        property color lastColor
        property int lastKind: SnackBarQueue.Plain
        property bool lastToast: false

        x: Theme.snackBar.insetHorizontal
        y: Theme.snackBar.insetVertical
        width: host.width - 2 * Theme.snackBar.insetHorizontal
        height: message.implicitHeight + 28
        radius: Theme.snackBar.radius
        color: bar.lastColor.valid ? bar.lastColor : host.kindColor(bar.lastKind)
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
            // A toast is centred; other messages read from the left.
            horizontalAlignment: bar.lastToast ? Text.AlignHCenter : Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Theme.snackBar.contentSize
            color: Theme.snackBar.contentColor
        }
    }
}
