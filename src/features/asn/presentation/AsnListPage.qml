pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The advance shipping notices: a number field (typed or scanned; Enter opens that notice and the
// field, emptied, keeps the focus for the next scan), the status chips, and the notices as a list
// on a narrow window or as a table from the wide width. The next page loads near the end; pull or
// F5 reloads.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property AsnListController controller: entry ? entry.holder as AsnListController : null
    readonly property bool wide: Breakpoints.isDetailWide(Window.width)

    color: Theme.scaffoldBackgroundColor

    // Tells the page whenever the shown list moves or changes size (WidgetRules.wantsNextPage
    // decides whether that asks for the next page), once the change has been laid out.
    function moved() {
        moveCheck.restart();
    }

    Timer {
        id: moveCheck
        interval: 0
        onTriggered: {
            const view = page.wide ? rows : entries;
            // Rows that arrived are laid out first: until then the list measures as empty, as
            // if it did not fill its view.
            view.forceLayout();
            if (page.controller && view.visible && view.count > 0)
                page.controller.listMoved(view.contentHeight + view.originY - view.contentY - view.height,
                                          view.contentY - view.originY + view.topMargin);
        }
    }

    Connections {
        target: page.controller
        function onFound() {
            field.clearSubmitted();
            field.takeFocus();
        }
    }

    Shortcut {
        sequence: "F5"
        onActivated: page.controller.reload()
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navInbound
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
                    objectName: "asnScanField"
                    x: 12
                    y: 12
                    width: page.wide ? 340 : content.width - 24
                    label: S.asnScanHint
                    router: page.entry ? page.entry.router : null
                    // Scanning is the page's job: the field takes the focus whenever the page shows.
                    focusOnShow: true
                    onSubmitted: code => page.controller.lookUp(code)
                }

                ListView {
                    id: chips
                    objectName: "asnChips"
                    x: page.wide ? field.x + field.width + 16 : 12
                    y: page.wide ? field.y + (field.height - height) / 2 : field.y + field.height + 4
                    width: content.width - x - 12
                    height: 44
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.controller ? page.controller.chips : []
                    delegate: Chip {
                        required property var modelData
                        required property int index

                        objectName: "asnChip" + index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        checkable: false
                        // Tab reaches the chips after the field, a click leaves the focus there.
                        focusPolicy: Qt.TabFocus
                        checked: modelData.selected
                        text: modelData.label
                        onClicked: page.controller.chooseFilter(modelData.status)
                    }
                }

                Item {
                    id: body
                    anchors.top: page.wide ? field.bottom : chips.bottom
                    anchors.topMargin: 8
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom

                    BusyIndicator {
                        objectName: "asnLoading"
                        anchors.centerIn: parent
                        width: 40
                        height: 40
                        visible: page.controller && page.controller.body === PagePhase.Loading
                        running: visible
                    }

                    Column {
                        objectName: "asnFailure"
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
                        FilledButton {
                            objectName: "asnRetry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.retry
                            onClicked: page.controller.reload()
                        }
                    }

                    // Narrow: one entry per notice.
                    Item {
                        anchors.fill: parent
                        visible: page.controller && page.controller.body === PagePhase.Ready && !page.wide
                        Text {
                            objectName: "asnEmptyNarrow"
                            anchors.centerIn: parent
                            visible: entries.count === 0
                            text: S.asnEmpty
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: Theme.semantic.textTertiary
                        }
                        ListView {
                            id: entries
                            objectName: "asnEntries"
                            anchors.fill: parent
                            visible: count > 0
                            clip: true
                            boundsBehavior: Flickable.DragOverBounds
                            model: page.controller ? page.controller.rows : null
                            onContentYChanged: page.moved()
                            onCountChanged: page.moved()
                            onHeightChanged: page.moved()
                            onVisibleChanged: page.moved()
                            delegate: ItemDelegate {
                                id: entryItem
                                required property int index
                                required property string asnNumber
                                required property string subtitle
                                required property string statusLabel
                                required property color statusColor
                                required property string waitingText
                                objectName: "asnEntry" + index
                                width: ListView.view.width
                                height: waitingText !== "" ? 82 : 64
                                // Tab reaches the entries (Enter opens one), scrolled into view.
                                focusPolicy: Qt.TabFocus
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        ListView.view.positionViewAtIndex(index, ListView.Contain);
                                }
                                onClicked: page.controller.openRow(index)
                                contentItem: RowLayout {
                                    spacing: 8
                                    Column {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            width: parent.width
                                            text: entryItem.asnNumber
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 15
                                            font.weight: Font.Bold
                                            color: Theme.colorScheme.onSurface

                                            ElisionTip {}
                                        }
                                        Text {
                                            width: parent.width
                                            text: entryItem.subtitle
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 13
                                            color: Theme.semantic.textSecondary

                                            ElisionTip {}
                                        }
                                        // The notice's work that waits in the offline queue.
                                        Text {
                                            objectName: "asnListWaiting"
                                            width: parent.width
                                            visible: text !== ""
                                            text: entryItem.waitingText
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 13
                                            color: Theme.semantic.semanticWarning

                                            ElisionTip {}
                                        }
                                    }
                                    StatusTag {
                                        text: entryItem.statusLabel
                                        color: entryItem.statusColor
                                    }
                                }
                                Divider {
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                }
                            }
                            // Room below the last row for the indicator while further pages exist.
                            bottomMargin: page.controller && page.controller.hasMore ? 48 : 0
                            BusyIndicator {
                                parent: entries.contentItem
                                x: (entries.width - width) / 2
                                y: entries.originY + entries.contentHeight + 12
                                width: 24
                                height: 24
                                visible: page.controller && page.controller.hasMore
                                // Turns only while the next page is read and only while in view.
                                running: visible && page.controller.loadingMore
                                         && y < entries.contentY + entries.height && y + height > entries.contentY
                            }
                            ScrollBar.vertical: ScrollBar {}
                        }
                        PullToRefresh {
                            flickable: entries
                            visible: entries.visible
                            refreshing: page.controller ? page.controller.loading : false
                            onRefresh: page.controller.reload()
                        }
                    }

                    // Wide: the table.
                    // A plain card: the card widget sizes itself by its content, which here fills it.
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
                            readonly property real unit: Math.max(0, (width - 32 - 96 - 12 - 104) / 67)
                            Row {
                                id: heading
                                x: 16
                                height: 40
                                Repeater {
                                    model: [
                                        { text: S.columnNumber, width: 20 },
                                        { text: S.asnWarehouse, width: 10 },
                                        { text: S.asnPartner, width: 10 },
                                        { text: S.columnQty, width: 12 },
                                        { text: S.columnEta, width: 15 },
                                        { text: S.columnStatus, width: -96 },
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
                                objectName: "asnEmptyWide"
                                anchors.centerIn: rows
                                visible: rows.count === 0
                                text: S.asnEmpty
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                color: Theme.semantic.textTertiary
                            }
                            ListView {
                                id: rows
                                objectName: "asnRows"
                                anchors.top: headingLine.bottom
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                clip: true
                                boundsBehavior: Flickable.DragOverBounds
                                model: page.controller ? page.controller.rows : null
                                onContentYChanged: page.moved()
                                onCountChanged: page.moved()
                                onHeightChanged: page.moved()
                                onVisibleChanged: page.moved()
                                delegate: AsnTableRow {
                                    width: ListView.view.width
                                    unit: tableArea.unit
                                    onOpened: row => page.controller.openRow(row)
                                }
                                // Room below the last row for the indicator while further pages exist.
                            bottomMargin: page.controller && page.controller.hasMore ? 48 : 0
                            BusyIndicator {
                                parent: rows.contentItem
                                x: (rows.width - width) / 2
                                y: rows.originY + rows.contentHeight + 12
                                width: 24
                                height: 24
                                visible: page.controller && page.controller.hasMore
                                // Turns only while the next page is read and only while in view.
                                running: visible && page.controller.loadingMore
                                         && y < rows.contentY + rows.height && y + height > rows.contentY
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
