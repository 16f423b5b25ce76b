pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The settle section of a return: one row per line and the settle button, which waits while a
// step runs and shows its progress while a settlement does.
ColumnLayout {
    id: section

    property RmaDetailController controller: null
    // Tells the narrow and the wide copy apart in object names.
    property string suffix

    spacing: 12

    Text {
        objectName: "rmaTargetsNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: section.controller ? section.controller.targetsNote : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Theme.semantic.semanticWarning
    }

    Repeater {
        model: section.controller ? section.controller.lines : null
        delegate: RmaSettleRow {
            Layout.fillWidth: true
            controller: section.controller
        }
    }
    FilledButton {
        objectName: "rmaSettleButton" + section.suffix
        Layout.fillWidth: true
        text: S.rmaSettle
        icon.source: WidgetRules.icon("assignment_return")
        enabled: section.controller !== null && !section.controller.acting
        onClicked: section.controller.submitSettle()
        BusyIndicator {
            objectName: "rmaSettleProgress" + section.suffix
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            color: Theme.colorScheme.onPrimary
            visible: section.controller !== null && section.controller.settling
            running: visible
        }
    }
}
