pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The waves, 20 at a time as the list nears its end: status chips and cards on a narrow window,
// a search on the number, the chips and a table of waves from the wide width. A wave opens its
// detail page. The list reloads after a detail page closed; a failed load shows as a toast.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property WavePageController controller: entry ? entry.holder as WavePageController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property int body: controller ? controller.body : PagePhase.Loading
    readonly property bool hasMore: controller !== null && controller.hasMore

    function openWave(idText: string) {
        if (page.controller)
            page.controller.openWave(idText);
    }
    // How much of a list lies below its visible part.
    function extentBelow(list: ListView): real {
        return Math.max(0, list.originY + list.contentHeight + list.bottomMargin - list.contentY - list.height);
    }

    color: Theme.scaffoldBackgroundColor

    Component {
        id: chipDelegate
        Chip {
            required property string statusValue
            required property string chipLabel
            required property bool chipSelected
            required property int index

            objectName: "waveChip" + index
            checkable: false
            checked: chipSelected
            text: chipLabel
            onClicked: page.controller.chooseFilter(statusValue)
        }
    }

    // Tells the page whenever the list moves or changes size (WidgetRules.wantsNextPage decides
    // whether that asks for the next page), once the change has been laid out.
    component PagedList: ListView {
        id: paged
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onContentYChanged: reportTimer.restart()
        onContentHeightChanged: reportTimer.restart()
        onHeightChanged: reportTimer.restart()
        onVisibleChanged: reportTimer.restart()
        ScrollBar.vertical: ScrollBar {}
        // Room below the last row for the indicator while further pages exist.
        bottomMargin: page.hasMore ? 48 : 8

        BusyIndicator {
            objectName: "waveMore"
            parent: paged.contentItem
            x: (paged.width - width) / 2
            y: paged.originY + paged.contentHeight + 12
            width: 24
            height: 24
            visible: page.hasMore
            // Turns only while the next page is read and only while scrolled into view: out of
            // sight or idle it would redraw the window at the display's rate for nothing.
            running: page.hasMore && page.controller.loadingMore && y < paged.contentY + paged.height
                     && y + height > paged.contentY
        }

        Timer {
            id: reportTimer
            interval: 0
            onTriggered: {
                // Rows that arrived are laid out first: until then the list measures short.
                paged.forceLayout();
                if (paged.visible && paged.count > 0 && paged.contentHeight > 0)
                    page.controller.listMoved(page.extentBelow(paged), paged.contentY - paged.originY + paged.topMargin);
            }
        }
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navWave
        backLabel: S.navWms
        entry: page.entry

        Item {
            BusyIndicator {
                objectName: "waveLoading"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: page.body === PagePhase.Loading
                running: visible
            }
            // A load that failed offers to try again on the page.
            ErrorState {
                objectName: "waveFailure"
                anchors.fill: parent
                visible: page.body === PagePhase.Failure
                onRetry: page.controller.reload()
            }

            // Narrow: chips above the cards.
            Item {
                objectName: "waveNarrow"
                anchors.fill: parent
                visible: page.body === PagePhase.Ready && !page.wide

                // The strip clips 4 beyond its chips, the width of a focus ring, so a chip
                // reached by Tab shows its ring whole.
                Flickable {
                    id: chipStrip
                    objectName: "waveChipStrip"
                    x: 8
                    y: 4
                    width: parent.width - 16
                    height: 44
                    contentWidth: chipRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: chipRow
                        padding: 4
                        spacing: 8
                        Repeater {
                            model: page.controller ? page.controller.chips : null
                            delegate: chipDelegate
                        }
                    }
                }
                Text {
                    objectName: "waveNarrowEmpty"
                    anchors.centerIn: cardList
                    visible: cardList.count === 0
                    text: S.waveEmpty
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.semantic.textTertiary
                }
                PagedList {
                    id: cardList
                    objectName: "waveCards"
                    anchors.top: chipStrip.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: parent.visible && count > 0
                    spacing: 8
                    topMargin: 4
                    model: page.controller ? page.controller.narrowWaves : null
                    delegate: WaveCard {
                        width: ListView.view.width
                        onTapped: page.openWave(idText)
                    }
                }
                PullToRefresh {
                    flickable: cardList
                    visible: cardList.visible
                    refreshing: page.body === PagePhase.Loading
                    onRefresh: page.controller.reload()
                }
            }

            // Wide: the search and the chips above a table of waves.
            ColumnLayout {
                objectName: "waveWide"
                width: Math.min(1200, parent.width - 32)
                height: parent.height - 16
                x: (parent.width - width) / 2
                y: 8
                visible: page.body === PagePhase.Ready && page.wide
                spacing: 12

                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    SearchField {
                        objectName: "waveSearch"
                        width: 340
                        placeholderText: S.waveSearchHint
                        onTextChanged: page.controller.setSearch(text)
                    }
                    Repeater {
                        model: page.controller ? page.controller.chips : null
                        delegate: chipDelegate
                    }
                }
                OrvaneCard {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    marginHorizontal: 0
                    marginVertical: 0
                    padding: 0

                    Item {
                        width: parent.width
                        height: parent.height

                        WaveTableRow {
                            id: tableHeader
                            width: parent.width
                            header: true
                        }
                        Rectangle {
                            id: headerRule
                            anchors.top: tableHeader.bottom
                            width: parent.width
                            height: 1
                            color: Theme.semantic.hairline
                        }
                        Text {
                            objectName: "waveWideEmpty"
                            anchors.centerIn: rowList
                            visible: rowList.count === 0
                            text: S.waveEmpty
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: Theme.semantic.textTertiary
                        }
                        PagedList {
                            id: rowList
                            objectName: "waveRows"
                            anchors.top: headerRule.bottom
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            visible: parent.visible && count > 0
                            model: page.controller ? page.controller.wideWaves : null
                            delegate: Column {
                                id: rowItem
                                required property string idText
                                required property string waveNumber
                                required property string statusLabel
                                required property color statusColor
                                required property int memberCount
                                required property int pendingCount
                                required property int completedCount
                                required property string actionLabel
                                required property string waitingText
                                required property int index

                                width: ListView.view.width
                                Rectangle {
                                    width: parent.width
                                    height: 1
                                    visible: rowItem.index > 0
                                    color: Theme.semantic.hairline
                                }
                                WaveTableRow {
                                    objectName: "waveRow" + rowItem.index
                                    width: parent.width
                                    waveNumber: rowItem.waveNumber
                                    statusLabel: rowItem.statusLabel
                                    statusColor: rowItem.statusColor
                                    memberCount: rowItem.memberCount
                                    pendingCount: rowItem.pendingCount
                                    completedCount: rowItem.completedCount
                                    actionLabel: rowItem.actionLabel
                                    waitingText: rowItem.waitingText
                                    pendingColor: page.controller.pendingColor
                                    completedColor: page.controller.completedColor
                                    onOpened: page.openWave(rowItem.idText)
                                }
                            }
                        }
                        PullToRefresh {
                            flickable: rowList
                            visible: rowList.visible
                            refreshing: page.body === PagePhase.Loading
                            onRefresh: page.controller.reload()
                        }
                    }
                }
            }
        }
    }
}
