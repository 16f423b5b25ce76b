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
    readonly property CameraCapturePageController capture: entry ? entry.holder as CameraCapturePageController : null

    color: "black"

    // The preview's frames go to the holder; it opens the camera once the page is there.
    readonly property VideoOutput output: preview.item as VideoOutput
    Binding {
        target: page.capture
        property: "videoSink"
        value: page.output ? page.output.videoSink : null
    }
    Component.onCompleted: {
        if (page.capture)
            page.capture.start();
    }

    // Made only once the holder has found the camera, and not within the page's own build: a
    // preview stops the UI thread for up to a tenth of a second (its video sink prepares the
    // graphics, the first one loads the media back end).
    Loader {
        id: preview
        anchors.fill: parent
        asynchronous: true
        active: page.capture !== null && page.capture.cameraFound && !page.capture.unavailable
        visible: page.capture.ready
        sourceComponent: VideoOutput {}
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.capture.starting || page.capture.busy
        visible: running
        color: "white"
    }

    CameraUnavailableNotice {
        objectName: "captureUnavailable"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: page.capture.unavailable
        messageKey: page.capture.messageKey
        onCloseClicked: page.capture.leave()
    }

    Label {
        objectName: "captureMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: shoot.top
        anchors.bottomMargin: 16
        visible: page.capture.ready && page.capture.messageKey !== ""
        textFormat: Text.PlainText
        text: page.capture.messageKey !== "" ? S.fmt.byKey(page.capture.messageKey, []) : ""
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
        onClicked: page.capture.leave()
    }

    RoundButton {
        id: shoot
        objectName: "captureShoot"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 64
        height: 64
        visible: !page.capture.unavailable
        enabled: page.capture.ready && !page.capture.busy
        icon.source: WidgetRules.icon("photo_camera")
        icon.width: 28
        icon.height: 28
        icon.color: Theme.colorScheme.onPrimary
        ToolTip.visible: hovered
        ToolTip.text: S.cameraShoot
        onClicked: page.capture.shoot()
        background: Rectangle {
            radius: width / 2
            color: Theme.colorScheme.primary
            opacity: shoot.enabled ? (shoot.down ? 0.8 : 1) : 0.5
        }
    }
}
