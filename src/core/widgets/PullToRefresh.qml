import QtQuick
import QtQuick.Controls
import Tarvolt

// Refresh for a list: dragging the list down past its top and letting go, or F5 while the page is
// shown, emits `refresh` — not while one runs (`refreshing`, bound to the page's loading state).
// Put it inside the page with `flickable` set to the list; the list should use
// Flickable.DragOverBounds so that a drag, and never a mouse wheel, overshoots its top.
Item {
    id: pull

    property Flickable flickable: null
    property bool refreshing: false
    // How far the list is pulled past its top.
    readonly property real overshoot: flickable ? Math.max(0, flickable.originY - flickable.contentY
                                                                 - flickable.topMargin) : 0

    signal refresh

    function request() {
        if (!pull.refreshing)
            pull.refresh();
    }

    anchors.fill: flickable
    z: 1

    Connections {
        target: pull.flickable
        function onDraggingChanged() {
            if (!pull.flickable.dragging && WidgetRules.pullRefreshes(pull.overshoot, pull.refreshing))
                pull.refresh();
        }
    }

    Shortcut {
        sequence: "F5"
        enabled: pull.visible && pull.enabled
        onActivated: pull.request()
    }

    BusyIndicator {
        objectName: "pullIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull.overshoot, WidgetRules.pullDistance) / 2 - height / 2 + 8
        width: 28
        height: 28
        running: pull.refreshing || pull.overshoot > 0
        visible: running
        opacity: pull.refreshing ? 1 : Math.min(1, pull.overshoot / WidgetRules.pullDistance)
    }
}
