pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The look-ups of this visit, newest first; a row looks its serial number up again. Before the
// first look-up it says how to start.
OrvaneCard {
    id: card

    property SerialPageController controller

    marginHorizontal: 0
    marginVertical: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Text {
            objectName: "serialHistoryTitle"
            Layout.fillWidth: true
            text: card.controller.historyTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.colorScheme.onSurface
            font.pixelSize: Theme.textTheme.titleMedium.pixelSize
            font.weight: Font.DemiBold

            ElisionTip {}
        }
        Divider {
            Layout.fillWidth: true
        }
        EmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !card.controller.hasHistory
            iconName: "qr_code_scanner"
            message: S.serialHistoryEmpty
        }
        // The rows lie in a column in their order, also after a look-up adds one at the top, so
        // Tab goes through them from the newest down (a list view keeps its rows in the order
        // it made them).
        Flickable {
            id: rows
            objectName: "serialHistory"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: card.controller.hasHistory
            clip: true
            contentWidth: width
            contentHeight: rowColumn.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: rowColumn
                width: rows.width
                Repeater {
                    model: card.controller.history
                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property string serialNo
                        required property string skuCode
                        required property string warehouseCode
                        required property string statusText
                        required property color statusTone
                        objectName: "serialHistoryRow" + index
                        // Tab reaches it and Enter looks it up again; a click leaves the
                        // focus in the scan field.
                        focusPolicy: Qt.TabFocus
                        width: rows.width
                        implicitHeight: 44
                        leftPadding: 4
                        rightPadding: 4
                        onClicked: card.controller.lookUpHistoryRow(row.index)
                        contentItem: RowLayout {
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 24
                                text: row.serialNo
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.colorScheme.onSurface
                                font.pixelSize: 13
                                font.weight: Font.DemiBold

                                ElisionTip {}
                            }
                            Text {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 16
                                text: row.skuCode
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.semantic.textSecondary
                                font.pixelSize: 12

                                ElisionTip {}
                            }
                            Text {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 12
                                text: row.warehouseCode
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.semantic.textSecondary
                                font.pixelSize: 12

                                ElisionTip {}
                            }
                            Item {
                                Layout.preferredWidth: 96
                                Layout.fillHeight: true
                                StatusTag {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, parent.width)
                                    text: row.statusText
                                    color: row.statusTone
                                }
                            }
                        }
                        Divider {
                            anchors.bottom: parent.bottom
                            width: parent.width
                        }
                    }
                }
            }
        }
    }
}
