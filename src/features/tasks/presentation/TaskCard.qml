import QtQuick
import QtQuick.Layouts
import Tarvolt

// One task in the narrow list: priority badge, number and status; type, warehouse and SKU;
// expected quantity and the task's step.
OrvaneCard {
    id: card

    required property string idText
    required property string taskNumber
    required property string priorityText
    required property color priorityColor
    required property string statusLabel
    required property color statusColor
    required property string typeLabel
    required property string placeText
    required property string quantityText
    required property string actionLabel
    required property int actionKind
    required property bool actionBusy

    property color typeColor
    property color completeColor

    // The step's button was pressed.
    signal actionClicked

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "priorityBadge"
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                radius: 4
                color: Qt.rgba(card.priorityColor.r, card.priorityColor.g, card.priorityColor.b, 0.14)
                Text {
                    anchors.centerIn: parent
                    text: card.priorityText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: card.priorityColor
                }
            }
            Text {
                objectName: "taskNumber"
                Layout.fillWidth: true
                text: card.taskNumber
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            StatusTag {
                objectName: "taskStatus"
                visible: card.statusLabel !== ""
                text: card.statusLabel
                color: card.statusColor
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            StatusTag {
                visible: card.typeLabel !== ""
                text: card.typeLabel
                color: card.typeColor
            }
            Text {
                objectName: "taskPlace"
                Layout.fillWidth: true
                text: card.placeText
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Theme.semantic.textSecondary

                ElisionTip {}
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: S.columnQty + ": " + card.quantityText
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            TaskActionButton {
                objectName: "taskAction"
                visible: card.actionKind !== TaskListModel.NoAction
                text: card.actionLabel
                outlined: card.actionKind === TaskListModel.Complete
                accent: card.actionKind === TaskListModel.Complete ? card.completeColor : Theme.colorScheme.primary
                busy: card.actionBusy
                onClicked: card.actionClicked()
            }
        }
    }
}
