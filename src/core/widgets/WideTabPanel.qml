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
    // The tabs the bar shows. A page hands its tabs again whenever its state changes (a step
    // done, the record read again, none at all while it is read); only a list of other tabs
    // remakes the bar, and the tab the worker chose is chosen again whenever it is offered.
    property var shownTabs: []
    property Item chosenTab: null
    property bool remaking: false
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
        onCurrentIndexChanged: {
            if (!panel.remaking && bar.currentIndex >= 0 && bar.currentIndex < panel.shownTabs.length)
                panel.chosenTab = panel.shownTabs[bar.currentIndex];
        }
        Repeater {
            model: panel.shownTabs
            TabButton {
                required property var modelData
                text: modelData.label
                width: implicitWidth
            }
        }
    }

    function takeTabs() {
        const next = [];
        for (let i = 0; i < panel.tabs.length; ++i)
            next.push(panel.tabs[i]);
        const shown = panel.shownTabs;
        if (next.length === shown.length && next.every((tab, i) => tab === shown[i]))
            return;
        panel.remaking = true;
        for (const tab of next)
            tab.parent = tabView;
        panel.shownTabs = next;
        bar.currentIndex = Math.max(0, next.indexOf(panel.chosenTab));
        panel.remaking = false;
    }
    onTabsChanged: takeTabs()
    Component.onCompleted: takeTabs()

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
