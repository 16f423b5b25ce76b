import QtQuick
import TarvoltStyle
import Tarvolt

// A load that failed: centred, an error mark, "load failed" and a button that tries again.
Item {
    id: errorState

    signal retry

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 0

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 44
            color: Qt.rgba(Theme.colorScheme.onSurfaceVariant.r, Theme.colorScheme.onSurfaceVariant.g,
                           Theme.colorScheme.onSurfaceVariant.b, 0.45)
        }
        Item { width: 1; height: 12 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.loadFailed
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.colorScheme.onSurfaceVariant
        }
        Item { width: 1; height: 16 }
        FilledButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            onClicked: errorState.retry()
        }
    }
}
