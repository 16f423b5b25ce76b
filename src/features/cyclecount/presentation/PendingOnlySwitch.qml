import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The line that narrows the task list to the pending tasks.
RowLayout {
    id: line

    property CycleCountPageController controller

    spacing: 8

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: S.countPendingOnly
        font.pixelSize: 13
        color: Theme.colorScheme.onSurface
    }
    Switch {
        objectName: "countPendingOnly"
        // Tab reaches it; a click leaves the focus in the scan field.
        focusPolicy: Qt.TabFocus
        checked: line.controller ? line.controller.pendingOnly : true
        onToggled: {
            line.controller.togglePendingOnly();
            checked = Qt.binding(() => line.controller ? line.controller.pendingOnly : true);
        }
    }
}
