import QtQuick
import QtQuick.Controls
import Tarvolt

// Keeps the keyboard focus among a list's rows (a table's, or a list view's cards) when an action
// takes away the control that had it: a decision that removes its row, or turns the row into one
// without that button. The control of the same name in the row now at that place, or in the
// nearest row after it (else before it) that has one, takes the focus, so the worker goes on
// with the next row and the next Tab does not start again at the top of the window. A dialog
// that the control opened keeps the place; the focus moved anywhere else forgets it.
Item {
    id: keeper

    // What makes the rows: a Repeater, or a ListView.
    property Item rows: null
    // The table or list, which the focus leaves for one of its holders when its control goes.
    property Item table: null

    property int place: -1
    property string name
    property Item control: null
    property bool lost: false

    visible: false

    readonly property ListView rowList: keeper.rows as ListView
    readonly property Repeater rowRepeater: keeper.rows as Repeater

    function holdsTable(item: Item): bool {
        for (let up = keeper.table; up; up = up.parent) {
            if (up === item)
                return true;
        }
        return false;
    }
    function inPopup(item: Item): bool {
        const overlay = keeper.Overlay.overlay;
        for (let up = item; up; up = up.parent) {
            if (up === overlay)
                return true;
        }
        return false;
    }
    function follow() {
        const item = keeper.Window.activeFocusItem;
        const row = item && keeper.rows ? keeper.PageKeys.rowIndexIn(keeper.rows, item) : -1;
        if (row >= 0) {
            keeper.place = row;
            keeper.name = item.objectName;
            keeper.control = item;
            keeper.lost = false;
        } else if (keeper.place >= 0 && (!item || keeper.holdsTable(item))) {
            keeper.lost = true;
            restoreLater.restart();
        } else if (!item || !keeper.inPopup(item)) {
            keeper.place = -1;
            keeper.lost = false;
        }
    }

    function restore() {
        if (!keeper.lost || keeper.name === "" || !keeper.rows || !keeper.table
                || !keeper.table.visible)
            return;
        const item = keeper.Window.activeFocusItem;
        if (item && !keeper.holdsTable(item)) {
            keeper.lost = false;
            return;
        }
        // A control that is only disabled while its action runs takes the focus back itself.
        if (keeper.control && keeper.control.visible)
            return;
        // The window's own search, which a one-way action's keys take too.
        const target = keeper.PageKeys.sameControlNear(keeper.rows, keeper.place, keeper.name);
        if (target) {
            keeper.lost = false;
            // Disabled while the action still runs, it takes the focus once enabled.
            target.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    // After the change that took the control away is done, rows and all.
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: keeper.restore()
    }

    onControlChanged: {
        if (!keeper.control && keeper.lost)
            restoreLater.restart();
    }
    Connections {
        target: keeper.Window.window
        function onActiveFocusItemChanged() {
            keeper.follow();
        }
    }
    Connections {
        target: keeper.rowRepeater
        function onCountChanged() {
            if (keeper.lost)
                restoreLater.restart();
        }
    }
    Connections {
        target: keeper.rowList
        function onCountChanged() {
            if (keeper.lost)
                restoreLater.restart();
        }
    }
}
