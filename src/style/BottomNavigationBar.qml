pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// The bottom navigation bar: 56 high, no selection indicator; each destination an icon (24) over
// its label (11), in primary and weight 600 when selected (the icon filled). `destinations` is a
// model with the roles `label` and `iconName`. Tab reaches each destination (with the focus
// ring), and Enter or Space goes to it.
Rectangle {
    id: control

    property var destinations: null
    property int currentIndex: -1
    // Kept clear of the system's bottom inset (none on a desktop).
    property real bottomInset: 0

    signal activated(int index)

    implicitHeight: Theme.bottomNavigation.height + bottomInset
    color: Theme.bottomNavigation.backgroundColor

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.bottomNavigation.height

        Repeater {
            id: repeater
            model: control.destinations
            delegate: T.AbstractButton {
                id: item

                // A click leaves the keyboard focus where it is (a scan field keeps it, so a scanner's Enter
                // never presses what the mouse chose); Tab still reaches the control.
                focusPolicy: Qt.TabFocus

                required property int index
                required property string label
                required property string iconName
                readonly property bool selected: index === control.currentIndex

                width: control.width / Math.max(1, repeater.count)
                height: parent.height
                onClicked: control.activated(index)
                // Enter and Return go as Space does.
                Keys.onReturnPressed: control.activated(index)
                Keys.onEnterPressed: control.activated(index)

                // Inside the destination: the bar is as tall as its items.
                background: Item {
                    FocusRing {
                        anchors.margins: 2
                        shapeRadius: 8
                        shown: item.activeFocus
                    }
                }

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: item.iconName
                            filled: item.selected
                            size: item.selected ? Theme.bottomNavigation.selectedIconSize
                                                : Theme.bottomNavigation.unselectedIconSize
                            color: item.selected ? Theme.bottomNavigation.selectedIconColor
                                                 : Theme.bottomNavigation.unselectedIconColor
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: item.label
                            textFormat: Text.PlainText
                            font.pixelSize: item.selected ? Theme.bottomNavigation.selectedLabelSize
                                                          : Theme.bottomNavigation.unselectedLabelSize
                            font.weight: item.selected ? Theme.bottomNavigation.selectedLabelWeight
                                                       : Theme.bottomNavigation.unselectedLabelWeight
                            color: item.selected ? Theme.bottomNavigation.selectedLabelColor
                                                 : Theme.bottomNavigation.unselectedLabelColor
                        }
                    }
                }
            }
        }
    }
}
