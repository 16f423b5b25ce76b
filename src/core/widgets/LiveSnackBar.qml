import QtQuick
import Tarvolt

// The window's floating snack bar at the bottom of its parent, over every page: the queue's
// current message as plain text, 13 in white on the theme's snack bar colour (or its toast colour
// for a message of a kind, or the message's own colour), corner radius 10, 24 from the sides and
// 12 from the bottom. Each showing enters afresh, and a message that repeats the one before it
// carries how many times in a row it has come ("×2"), so a repeat does not look like nothing.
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
            bar.lastRepeat = host.queue.repeat;
            // Every showing enters afresh, also one that takes the place of the same text: a
            // second scan with the same outcome is seen to have been read.
            entry.restart();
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
        property int lastRepeat: 0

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
        transform: Translate {
            id: lift
        }

        ParallelAnimation {
            id: entry
            NumberAnimation {
                target: lift
                property: "y"
                from: 12
                to: 0
                duration: 180
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: bar
                property: "scale"
                from: 0.96
                to: 1
                duration: 180
                easing.type: Easing.OutCubic
            }
        }

        Text {
            id: message
            objectName: "snackBarText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: repeatSign.visible ? repeatSign.width + 24 : 16
            text: bar.lastText
            textFormat: Text.PlainText
            // A toast is centred; other messages read from the left.
            horizontalAlignment: bar.lastToast ? Text.AlignHCenter : Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Theme.snackBar.contentSize
            color: Theme.snackBar.contentColor
        }

        // The same message again, told with how many times in a row it has come.
        Rectangle {
            id: repeatSign
            objectName: "snackBarRepeat"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.lastRepeat > 1
            width: repeatText.implicitWidth + 12
            height: repeatText.implicitHeight + 4
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Theme.snackBar.contentColor

            Text {
                id: repeatText
                objectName: "snackBarRepeatText"
                anchors.centerIn: parent
                text: "×" + bar.lastRepeat
                textFormat: Text.PlainText
                font.pixelSize: Theme.snackBar.contentSize
                font.bold: true
                color: Theme.snackBar.contentColor
            }
        }
    }
}
