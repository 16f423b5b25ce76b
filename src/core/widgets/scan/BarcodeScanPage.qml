import QtQuick
import QtQuick.Controls
import QtMultimedia
import Tarvolt
import TarvoltStyle

// The camera scanner: the live picture over the whole page, a hint strip at its bottom and the
// torch in the app bar. The first code read closes the page with that code; back (the app bar's
// arrow, Esc) closes it without one.
Rectangle {
    id: page

    property PageEntry entry

    color: "black"

    BarcodeScanPageController {
        id: scanner
        entry: page.entry
        videoSink: preview.videoSink
        Component.onCompleted: scanner.start()
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: S.scanTitle
        canGoBack: true
        onBackClicked: scanner.leave()

        ToolButton {
            objectName: "scanTorch"
            visible: scanner.torchAvailable
            enabled: !scanner.busy
            icon.source: WidgetRules.icon(scanner.torchOn ? "flash_on" : "flash_off")
            icon.color: Theme.appBar.iconColor
            ToolTip.visible: hovered
            ToolTip.text: S.scanTorch
            onClicked: scanner.toggleTorch()
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        VideoOutput {
            id: preview
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: scanner.starting
            visible: running
            color: "white"
        }

        CameraUnavailableNotice {
            objectName: "scanUnavailable"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            visible: scanner.unavailable
            messageKey: scanner.messageKey
            onCloseClicked: scanner.leave()
        }

        // How to aim, only while there is a camera to aim.
        Rectangle {
            objectName: "scanHint"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: !scanner.unavailable
            height: hint.implicitHeight + 32
            color: Qt.rgba(0, 0, 0, 0.54)

            Label {
                id: hint
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: S.scanHint
                color: "white"
            }
        }
    }
}
