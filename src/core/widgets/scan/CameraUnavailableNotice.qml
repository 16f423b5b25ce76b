import QtQuick
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// Said in a camera page's preview area when there is no camera, or it failed: what happened,
// and a button that leaves the page.
ColumnLayout {
    id: notice

    property string messageKey

    signal closeClicked

    spacing: 16

    AppIcon {
        Layout.alignment: Qt.AlignHCenter
        name: "no_photography"
        size: 48
        color: "white"
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 360
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: notice.messageKey !== "" ? S.fmt.byKey(notice.messageKey, []) : ""
        color: "white"
        font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
    }
    FilledButton {
        objectName: "cameraNoticeClose"
        Layout.alignment: Qt.AlignHCenter
        text: S.cameraClose
        onClicked: notice.closeClicked()
    }
}
