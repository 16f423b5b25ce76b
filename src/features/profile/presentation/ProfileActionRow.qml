import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One tappable row of a profile card: an icon, the title, an optional value at the end and a
// chevron. Disabled rows ignore taps; a busy row shows a spinner in place of its chevron. Enter
// and Space act as a tap.
ItemDelegate {
    id: row

    property string iconName
    property string title
    property string value
    property bool chevron: true
    property bool busy: false
    property color tint: Theme.iconColor
    property color textColor: Theme.colorScheme.onSurface
    property int textWeight: Font.Normal

    // Tab reaches the row (a list row is left to its view by default); a click leaves the focus
    // where it is.
    focusPolicy: Qt.TabFocus
    implicitHeight: 44
    leftPadding: 10
    rightPadding: 10

    contentItem: RowLayout {
        spacing: 12
        opacity: row.enabled ? 1 : 0.5
        AppIcon {
            name: row.iconName
            size: 20
            color: row.tint
        }
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: row.textWeight
            color: row.textColor

            ElisionTip {}
        }
        Text {
            objectName: "rowValue"
            Layout.maximumWidth: row.width * 0.55
            visible: row.value !== ""
            text: row.value
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.pixelSize: 13
            color: Theme.semantic.textSecondary

            ElisionTip {}
        }
        AppIcon {
            visible: row.chevron && !row.busy
            name: "chevron_right"
            size: 18
            color: Theme.semantic.textSecondary
        }
        BusyIndicator {
            visible: row.busy
            running: row.busy
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            padding: 0
        }
    }
}
