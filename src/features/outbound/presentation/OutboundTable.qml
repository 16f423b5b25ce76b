pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The wide layout's table of recent pickings (the controller's filtered rows) in a card frame:
// headings, then the rows or the empty text. A row's tap and its next-step button both look the
// picking up; the button runs no action itself. Pulling the list down (or F5) refreshes it.
OrvaneCard {
    id: table

    property OutboundPageController controller

    // The first four columns share what the status (76) and actions columns and the gaps leave,
    // in the proportions 22 : 14 : 10 : 12. The actions column is at least 104 wide and fits the
    // longest next-step label of the language shown.
    readonly property real rowWidth: Math.max(0, table.width - 2 * table.marginHorizontal - 32)
    readonly property real actionWidth: {
        let widest = 0;
        for (let i = 0; i < stepLabels.count; ++i) {
            const label = stepLabels.itemAt(i) as Text;
            if (label)
                widest = Math.max(widest, label.implicitWidth);
        }
        // A compact button's side padding, 12 each.
        return Math.max(104, Math.ceil(widest) + 24);
    }
    readonly property real flexible: Math.max(0, table.rowWidth - 76 - table.actionWidth - 5 * 12)

    function share(part: real): real {
        return table.flexible * part / 58;
    }

    padding: 0
    marginHorizontal: 0

    // The next-step labels, measured in the font of a compact button.
    Repeater {
        id: stepLabels
        model: [S.outboundConfirm, S.outboundPick, S.outboundCheck, S.outboundPack,
            S.outboundValidate]
        delegate: Text {
            textFormat: Text.PlainText
            required property string modelData
            visible: false
            text: modelData
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    Item {
        anchors.fill: parent

        Row {
            id: heading
            x: 16
            height: 40
            spacing: 12
            Repeater {
                model: [
                    { text: S.outboundColumnNumber, width: table.share(22) },
                    { text: S.outboundConsignee, width: table.share(14) },
                    { text: S.columnLines, width: table.share(10) },
                    { text: S.columnQtyPlan, width: table.share(12) },
                    { text: S.columnStatus, width: 76 },
                    { text: S.columnActions, width: table.actionWidth }
                ]
                delegate: Text {
                    required property var modelData
                    width: modelData.width
                    height: heading.height
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.semantic.textTertiary
                    font.pixelSize: 12

                    ElisionTip {}
                }
            }
        }
        Rectangle {
            id: headingLine
            anchors.top: heading.bottom
            width: parent.width
            height: 1
            color: Theme.semantic.hairline
        }

        ListView {
            id: rows
            objectName: "outboundTableRows"
            anchors.top: headingLine.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            model: table.controller ? table.controller.tableRows : null
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: tableRow

                required property int index
                required property string number
                required property string consignee
                required property int lineCount
                required property string planned
                required property string stateText
                required property color stateColour
                required property string nextStep

                objectName: "outboundTableRow"
                width: rows.width
                focusPolicy: Qt.TabFocus
                implicitHeight: 52
                leftPadding: 16
                rightPadding: 16
                onClicked: table.controller.openTableRow(tableRow.index)

                contentItem: Row {
                    spacing: 12
                    Text {
                        width: table.share(22)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: tableRow.number
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.colorScheme.onSurface
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        ElisionTip {}
                    }
                    Text {
                        width: table.share(14)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: tableRow.consignee
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.semantic.textSecondary
                        font.pixelSize: 14
                        ElisionTip {}
                    }
                    Text {
                        objectName: "outboundRowLines"
                        width: table.share(10)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: String(tableRow.lineCount)
                        textFormat: Text.PlainText
                        color: Theme.colorScheme.onSurface
                        font.pixelSize: 14
                    }
                    Text {
                        objectName: "outboundRowPlanned"
                        width: table.share(12)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: tableRow.planned
                        textFormat: Text.PlainText
                        color: Theme.colorScheme.onSurface
                        font.pixelSize: 14
                    }
                    Item {
                        width: 76
                        height: parent.height
                        OutboundStateChip {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width)
                            text: tableRow.stateText
                            color: tableRow.stateColour
                        }
                    }
                    Item {
                        width: table.actionWidth
                        height: parent.height
                        OutboundButton {
                            objectName: "outboundNextStep"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width)
                            visible: tableRow.nextStep !== ""
                            compact: true
                            kind: OutboundButton.Tonal
                            text: tableRow.nextStep
                            onClicked: table.controller.openTableRow(tableRow.index)
                        }
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.semantic.hairline
                    visible: tableRow.index < rows.count - 1
                }
            }
        }

        Text {
            objectName: "outboundTableEmpty"
            anchors.centerIn: rows
            visible: rows.count === 0
            text: S.outboundRecentEmpty
            textFormat: Text.PlainText
            color: Theme.semantic.textTertiary
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }

        PullToRefresh {
            flickable: rows
            onRefresh: table.controller.refresh()
        }
    }
}
