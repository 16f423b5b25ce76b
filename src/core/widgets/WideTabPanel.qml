import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt

// The tabbed right pane of a wide detail layout: a card-coloured box (corner radius 12, hairline
// border) with a horizontally scrolling tab bar at the top, one tab per DetailTab, the first one
// selected, and the selected tab's content filling the rest.
Rectangle {
    id: panel

    // The DetailTab items.
    property var tabs: []
    readonly property alias currentIndex: bar.currentIndex

    color: Theme.card.color
    radius: 12
    border.width: 1
    border.color: Theme.semantic.hairline
    clip: true

    TabBar {
        id: bar
        objectName: "detailTabBar"
        x: 1
        y: 1
        width: Math.min(implicitWidth, panel.width - 2)
        currentIndex: 0
        Repeater {
            model: panel.tabs
            TabButton {
                required property var modelData
                text: modelData.label
                width: implicitWidth
            }
        }
    }

    function placeTabs() {
        for (let i = 0; i < panel.tabs.length; ++i)
            panel.tabs[i].parent = tabView;
    }
    onTabsChanged: placeTabs()
    Component.onCompleted: placeTabs()

    StackLayout {
        id: tabView
        objectName: "detailTabView"
        x: 1
        y: bar.y + bar.height
        width: panel.width - 2
        height: panel.height - y - 1
        currentIndex: bar.currentIndex
    }
}
