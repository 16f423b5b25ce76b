import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// What a wide table shows when no row is left: an empty-tray icon and, when given, a line of
// text. Pages hand the table their own empty view in its place.
Item {
    id: view

    property string text

    Column {
        anchors.centerIn: parent
        spacing: 12

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "inbox"
            size: 48
            color: Theme.semantic.textTertiary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.text !== ""
            text: view.text
            color: Theme.semantic.textSecondary
        }
    }
}
