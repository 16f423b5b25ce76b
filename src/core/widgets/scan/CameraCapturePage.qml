import QtQuick
import QtQuick.Controls
import QtMultimedia
import Tarvolt
import TarvoltStyle

// Takes one picture: the live picture on black once the camera is ready (a progress indicator
// until then) and the shoot button centred at the bottom. The picture closes the page with its
// file; the close button (and Esc) leaves without one.
Rectangle {
    id: page

    property PageEntry entry

    color: "black"

    CameraCapturePageController {
        id: capture
        entry: page.entry
        videoSink: preview.videoSink
        Component.onCompleted: capture.start()
    }

    VideoOutput {
        id: preview
        anchors.fill: parent
        visible: capture.ready
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: capture.starting || capture.busy
        visible: running
        color: "white"
    }

    CameraUnavailableNotice {
        objectName: "captureUnavailable"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: capture.unavailable
        messageKey: capture.messageKey
        onCloseClicked: capture.leave()
    }

    Label {
        objectName: "captureMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: shoot.top
        anchors.bottomMargin: 16
        visible: capture.ready && capture.messageKey !== ""
        textFormat: Text.PlainText
        text: capture.messageKey !== "" ? S.fmt.byKey(capture.messageKey, []) : ""
        color: "white"
        padding: 8
        background: Rectangle {
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.54)
        }
    }

    ToolButton {
        objectName: "captureClose"
        x: 8
        y: 8
        icon.source: WidgetRules.icon("close")
        icon.color: "white"
        ToolTip.visible: hovered
        ToolTip.text: S.cameraClose
        onClicked: capture.leave()
    }

    RoundButton {
        id: shoot
        objectName: "captureShoot"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 64
        height: 64
        visible: !capture.unavailable
        enabled: capture.ready && !capture.busy
        icon.source: WidgetRules.icon("photo_camera")
        icon.width: 28
        icon.height: 28
        icon.color: Theme.colorScheme.onPrimary
        ToolTip.visible: hovered
        ToolTip.text: S.cameraShoot
        onClicked: capture.shoot()
        background: Rectangle {
            radius: width / 2
            color: Theme.colorScheme.primary
            opacity: shoot.enabled ? (shoot.down ? 0.8 : 1) : 0.5
        }
    }
}
