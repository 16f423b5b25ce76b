pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The returns: a number field (typed or scanned; Enter opens that return and the field keeps the
// focus for the next scan), status chips, and the returns as cards on a narrow window or as a
// table from the wide width. Pull or F5 reloads; a failed load says when it tries again and
// offers a retry.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property RmaListController controller: entry ? entry.holder as RmaListController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)

    color: Theme.scaffoldBackgroundColor

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navRma
        backLabel: S.navWms
        entry: page.entry

        Item {
            Item {
                id: content
                width: page.wide ? Math.min(parent.width, 1200) : parent.width
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter

                ScanField {
                    id: field
                    objectName: "rmaNumberField"
                    x: 12
                    y: 12
                    width: page.wide ? 340 : content.width - 24
                    label: S.rmaNumber
                    router: page.entry ? page.entry.router : null
                    text: page.controller ? page.controller.numberText : ""
                    onTextChanged: {
                        if (page.controller)
                            page.controller.numberText = text;
                    }
                    focusOnShow: true
                    onSubmitted: page.controller.lookUp()
                }
                ToolButton {
                    id: searchButton
                    objectName: "rmaSearch"
                    visible: page.wide
                    anchors.left: field.right
                    anchors.leftMargin: 4
                    anchors.verticalCenter: field.verticalCenter
                    // Tab reaches it; a click leaves the focus in the number field.
                    focusPolicy: Qt.TabFocus
                    icon.source: WidgetRules.icon("search")
                    onClicked: page.controller.lookUp()
                }

                // 4 of room around the chips, which the list clips: a chip's focus ring lies there.
                ListView {
                    id: chips
                    objectName: "rmaChips"
                    x: page.wide ? searchButton.x + searchButton.width + 12 : 8
                    y: page.wide ? field.y + (field.height - height) / 2 : field.y + field.height + 4
                    width: content.width - x - 8
                    height: 44
                    leftMargin: 4
                    rightMargin: 4
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.controller ? page.controller.chips : []
                    delegate: Chip {
                        required property var modelData
                        required property int index

                        objectName: "rmaChip" + index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        checkable: false
                        focusPolicy: Qt.TabFocus
                        checked: modelData.selected
                        text: modelData.label
                        onClicked: page.controller.chooseFilter(modelData.statusWire)
                    }
                }

                Item {
                    id: body
                    anchors.top: page.wide ? field.bottom : chips.bottom
                    anchors.topMargin: page.wide ? 8 : 4
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom

                    BusyIndicator {
                        objectName: "rmaLoading"
                        anchors.centerIn: parent
                        width: 40
                        height: 40
                        visible: page.controller && page.controller.body === PagePhase.Loading
                        running: visible
                    }

                    Column {
                        objectName: "rmaFailure"
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 32, 420)
                        spacing: 12
                        visible: page.controller && page.controller.body === PagePhase.Failure
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: page.controller ? page.controller.failureText : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            color: Theme.semantic.semanticError
                        }
                        Text {
                            objectName: "rmaRetryText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: page.controller ? page.controller.retryText : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: Theme.semantic.textSecondary
                        }
                        FilledButton {
                            objectName: "rmaRetry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.retry
                            onClicked: page.controller.reload()
                        }
                    }

                    // Narrow: one card per return.
                    Item {
                        anchors.fill: parent
                        visible: page.controller && page.controller.body === PagePhase.Ready && !page.wide
                        Text {
                            objectName: "rmaEmptyNarrow"
                            anchors.centerIn: parent
                            visible: cards.count === 0
                            text: S.rmaEmpty
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: Theme.semantic.textTertiary
                        }
                        ListView {
                            id: cards
                            objectName: "rmaCards"
                            anchors.fill: parent
                            visible: count > 0
                            clip: true
                            boundsBehavior: Flickable.DragOverBounds
                            bottomMargin: 8
                            model: page.controller ? page.controller.rows : null
                            delegate: RmaCard {
                                width: ListView.view.width
                                onOpened: row => page.controller.openRow(row)
                            }
                            ScrollBar.vertical: ScrollBar {}
                        }
                        PullToRefresh {
                            flickable: cards
                            visible: cards.visible
                            refreshing: page.controller ? page.controller.loading : false
                            onRefresh: page.controller.reload()
                        }
                    }

                    // Wide: the table.
                    Rectangle {
                        id: tableCard
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        anchors.bottomMargin: 12
                        color: Theme.card.color
                        radius: 12
                        border.width: 1
                        border.color: Theme.semantic.hairline
                        clip: true
                        visible: page.controller && page.controller.body === PagePhase.Ready && page.wide
                        Item {
                            id: tableArea
                            width: parent.width
                            height: tableCard.height - 2
                            // The status column fits the longest pill, also of a status the
                            // client does not know, shown by its wire text.
                            readonly property real statusWidth: 120
                            readonly property real unit: Math.max(0, (width - 32 - statusWidth - 12 - 104) / 66)
                            Row {
                                id: heading
                                x: 16
                                height: 40
                                Repeater {
                                    model: [
                                        { text: S.rmaNumber, width: 22 },
                                        { text: S.asnWarehouse, width: 12 },
                                        { text: S.columnPartner, width: 20 },
                                        { text: S.columnQty, width: 12 },
                                        { text: S.columnStatus, width: -tableArea.statusWidth },
                                        { text: "", width: -12 },
                                        { text: S.columnActions, width: -104 }
                                    ]
                                    delegate: Text {
                                        required property var modelData
                                        width: modelData.width < 0 ? -modelData.width : modelData.width * tableArea.unit
                                        height: 40
                                        verticalAlignment: Text.AlignVCenter
                                        text: modelData.text
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: 12
                                        color: Theme.semantic.textTertiary

                                        ElisionTip {}
                                    }
                                }
                            }
                            Divider {
                                id: headingLine
                                anchors.top: heading.bottom
                                width: parent.width
                            }
                            Text {
                                objectName: "rmaEmptyWide"
                                anchors.centerIn: rows
                                visible: rows.count === 0
                                text: S.rmaEmpty
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                color: Theme.semantic.textTertiary
                            }
                            ListView {
                                id: rows
                                objectName: "rmaRows"
                                anchors.top: headingLine.bottom
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                clip: true
                                boundsBehavior: Flickable.DragOverBounds
                                model: page.controller ? page.controller.rows : null
                                delegate: Column {
                                    id: rowItem
                                    required property int index
                                    required property string rmaNumber
                                    required property string warehouse
                                    required property string partnerCell
                                    required property string expectedText
                                    required property string tableStatusLabel
                                    required property color tableStatusColor
                                    required property string actionLabel
                                    width: ListView.view.width
                                    RmaTableRow {
                                        objectName: "rmaRow" + rowItem.index
                                        width: parent.width
                                        index: rowItem.index
                                        rmaNumber: rowItem.rmaNumber
                                        warehouse: rowItem.warehouse
                                        partnerCell: rowItem.partnerCell
                                        expectedText: rowItem.expectedText
                                        tableStatusLabel: rowItem.tableStatusLabel
                                        tableStatusColor: rowItem.tableStatusColor
                                        actionLabel: rowItem.actionLabel
                                        unit: tableArea.unit
                                        statusWidth: tableArea.statusWidth
                                        onOpened: row => page.controller.openRow(row)
                                    }
                                    Divider {
                                        width: parent.width
                                    }
                                }
                                ScrollBar.vertical: ScrollBar {}
                            }
                            PullToRefresh {
                                flickable: rows
                                visible: tableCard.visible
                                refreshing: page.controller ? page.controller.loading : false
                                onRefresh: page.controller.reload()
                            }
                        }
                    }
                }
            }
        }
    }
}
