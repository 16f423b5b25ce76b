pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The rail's bottom entries, notifications then profile: icon buttons with the label as tooltip
// while the rail is collapsed, dense rows with icon and label while it is expanded.
ColumnLayout {
    id: footer

    property bool expanded: false

    signal pageRequested(string location)

    spacing: 0

    Repeater {
        model: NavigationDestinations {
            kind: NavigationDestinations.Footer
        }
        // Both forms stay made and only one shows, so the delegate never builds controls outside
        // its own context.
        delegate: Item {
            id: entry

            required property string label
            required property string iconName
            required property string location

            // Always the rail's width (a layout none of whose rows fill is only as wide as its
            // widest row); the collapsed button centres itself.
            Layout.fillWidth: true
            implicitWidth: footer.expanded ? row.implicitWidth : button.implicitWidth
            implicitHeight: footer.expanded ? row.implicitHeight : button.implicitHeight

            ToolButton {
                id: button
                objectName: "railFooter:" + entry.location
                visible: !footer.expanded
                anchors.centerIn: parent
                icon.source: WidgetRules.icon(entry.iconName)
                icon.width: 24
                icon.height: 24
                ToolTip.visible: hovered
                ToolTip.text: entry.label
                onClicked: footer.pageRequested(entry.location)
            }
            ItemDelegate {
                id: row
                objectName: "railFooterRow:" + entry.location
                visible: footer.expanded
                // A row of its own, not of a list view: Tab reaches it.
                focusPolicy: Qt.TabFocus
                anchors.fill: parent
                text: entry.label
                icon.source: WidgetRules.icon(entry.iconName)
                icon.width: 22
                icon.height: 22
                font.pixelSize: 13
                topPadding: 4
                bottomPadding: 4
                onClicked: footer.pageRequested(entry.location)
            }
        }
    }
}
