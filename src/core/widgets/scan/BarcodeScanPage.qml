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
    readonly property BarcodeScanPageController scanner: entry ? entry.holder as BarcodeScanPageController : null

    color: "black"

    readonly property VideoOutput output: preview.item as VideoOutput

    // The preview's frames go to the holder; it opens the camera once the page is there.
    Binding {
        target: page.scanner
        property: "videoSink"
        value: page.output ? page.output.videoSink : null
    }
    Component.onCompleted: {
        if (page.scanner)
            page.scanner.start();
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: S.scanTitle
        canGoBack: true
        onBackClicked: page.scanner.leave()

        ToolButton {
            objectName: "scanTorch"
            visible: page.scanner.torchAvailable
            enabled: !page.scanner.busy
            icon.source: WidgetRules.icon(page.scanner.torchOn ? "flash_on" : "flash_off")
            icon.color: Theme.appBar.iconColor
            ToolTip.visible: hovered
            ToolTip.text: S.scanTorch
            onClicked: page.scanner.toggleTorch()
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        // The preview is made only once the holder has found a camera to show, and not within
        // the page's own build: making one stops the UI thread for up to a tenth of a second (its
        // video sink prepares the graphics, the first one loads the media back end), which a
        // machine without a camera paid on every opening.
        Loader {
            id: preview
            anchors.fill: parent
            asynchronous: true
            active: page.scanner !== null && page.scanner.cameraFound && !page.scanner.unavailable
            sourceComponent: VideoOutput {
                fillMode: VideoOutput.PreserveAspectCrop
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: page.scanner.starting
            visible: running
            color: "white"
        }

        CameraUnavailableNotice {
            objectName: "scanUnavailable"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            visible: page.scanner.unavailable
            messageKey: page.scanner.messageKey
            onCloseClicked: page.scanner.leave()
        }

        // How to aim, only while there is a camera to aim.
        Rectangle {
            objectName: "scanHint"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: !page.scanner.unavailable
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
