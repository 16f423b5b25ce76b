pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The receive section of a return: one row per line and the receive button, which waits while
// a step runs and shows its progress while a receipt does.
ColumnLayout {
    id: section

    property RmaDetailController controller: null
    // Tells the narrow and the wide copy apart in object names.
    property string suffix

    spacing: 12

    Repeater {
        model: section.controller ? section.controller.lines : null
        delegate: RmaReceiveRow {
            Layout.fillWidth: true
            controller: section.controller
        }
    }
    OutlinedButton {
        objectName: "rmaReceiveButton" + section.suffix
        Layout.fillWidth: true
        text: S.rmaReceive
        icon.source: WidgetRules.icon("inventory_2")
        enabled: section.controller !== null && !section.controller.acting
        onClicked: section.controller.submitReceive()
        BusyIndicator {
            objectName: "rmaReceiveProgress" + section.suffix
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: section.controller !== null && section.controller.receiving
            running: visible
        }
    }
}
