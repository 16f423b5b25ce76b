import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The content of an inbox entry's sheet: its text, and one button chosen by the entry as it was
// when the sheet opened — "mark as read" (closes the sheet with the answer that marks it) while
// unread, "cancel" once read.
Item {
    id: content

    property NotificationSheetModel model: null
    property var sheet: null

    implicitHeight: column.implicitHeight + 16 + 24

    ColumnLayout {
        id: column
        x: 24
        y: 16
        width: content.width - 48
        spacing: 24

        Text {
            objectName: "sheetText"
            Layout.fillWidth: true
            text: content.model ? content.model.contentText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Theme.colorScheme.onSurface
        }
        FilledButton {
            objectName: "sheetMarkRead"
            visible: content.model !== null && content.model.unread
            Layout.fillWidth: true
            text: S.notificationsMarkRead
            onClicked: content.sheet.finish("markRead")
        }
        NotificationTextButton {
            objectName: "sheetCancel"
            visible: content.model !== null && !content.model.unread
            Layout.fillWidth: true
            text: S.cancel
            onClicked: content.sheet.finish(null)
        }
    }
}
