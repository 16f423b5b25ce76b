pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The navigation rail: a toggle that expands (240 wide, labels beside the icons) or collapses it
// (88 wide, labels under the icons), the three destinations, and the notification and profile
// entries at the bottom. Every rail starts collapsed; the flag lives only as long as the rail.
Rectangle {
    id: rail

    // -1: no destination selected.
    property int selectedIndex: -1
    property bool expanded: false

    signal destinationSelected(int index)
    // A footer entry asks for a page above the shell ("/notifications", "/profile").
    signal pageRequested(string location)

    implicitWidth: rail.expanded ? 240 : 88
    width: implicitWidth
    color: Theme.colorScheme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "railToggle"
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            Layout.leftMargin: rail.expanded ? 16 : 0
            Layout.alignment: rail.expanded ? Qt.AlignLeft : Qt.AlignHCenter
            icon.source: WidgetRules.icon(rail.expanded ? "menu_open" : "menu")
            icon.width: 22
            icon.height: 22
            ToolTip.visible: hovered
            ToolTip.text: rail.expanded ? S.railCollapse : S.railExpand
            onClicked: rail.expanded = !rail.expanded
        }

        Repeater {
            model: NavigationDestinations {}
            delegate: AbstractButton {
                id: destination

                required property int index
                required property string label
                required property string iconName
                readonly property bool selected: index === rail.selectedIndex

                objectName: "railDestination" + index
                Layout.fillWidth: true
                Layout.preferredHeight: rail.expanded ? 56 : 72
                onClicked: rail.destinationSelected(index)
                // Enter and Return go as Space does.
                Keys.onReturnPressed: rail.destinationSelected(index)
                Keys.onEnterPressed: rail.destinationSelected(index)

                contentItem: Item {
                    // The selection pill behind the icon.
                    Rectangle {
                        width: 56
                        height: 32
                        radius: 16
                        x: rail.expanded ? 16 : (parent.width - width) / 2
                        y: rail.expanded ? (parent.height - height) / 2 : 8
                        color: destination.selected ? Theme.colorScheme.secondaryContainer
                                                    : destination.hovered ? Theme.semantic.fillGray
                                                                          : "transparent"
                        FocusRing {
                            shown: destination.activeFocus
                            shapeRadius: parent.radius
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            name: destination.iconName
                            filled: destination.selected
                            color: destination.selected ? Theme.colorScheme.onSecondaryContainer
                                                        : Theme.colorScheme.onSurfaceVariant
                        }
                    }
                    Text {
                        // Position and width from the parent and the text only, never from
                        // each other.
                        readonly property real collapsedWidth: Math.min(implicitWidth, parent.width - 8)
                        x: rail.expanded ? 16 + 56 + 12 : (parent.width - collapsedWidth) / 2
                        y: rail.expanded ? (parent.height - height) / 2 : 8 + 32 + 4
                        width: rail.expanded ? parent.width - (16 + 56 + 12) - 12 : collapsedWidth
                        text: destination.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: rail.expanded ? Text.AlignLeft : Text.AlignHCenter
                        font.pixelSize: rail.expanded ? Theme.textTheme.labelLarge.pixelSize
                                                      : Theme.textTheme.labelMedium.pixelSize
                        font.weight: destination.selected ? Font.DemiBold : Theme.textTheme.labelMedium.weight
                        color: destination.selected ? Theme.colorScheme.onSurface
                                                    : Theme.colorScheme.onSurfaceVariant

                        ElisionTip {}
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        RailFooterActions {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            expanded: rail.expanded
            onPageRequested: location => rail.pageRequested(location)
        }
    }
}
