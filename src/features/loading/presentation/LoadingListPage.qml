pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The loading lists: status chips (tapping one, the selected one too, loads again), one card per
// list opening its detail, and "new loading list" in the header when wide or as a floating
// button when narrow. A failed read shows its message with a retry and says it in a snack bar.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property LoadingListController controller: entry ? entry.holder as LoadingListController : null

    function openCreate() {
        if (page.entry)
            page.entry.router.go("/wms/loading/new");
    }

    color: Theme.scaffoldBackgroundColor

    AdaptiveScaffold {
        id: scaffold
        anchors.fill: parent
        title: S.navLoading
        backLabel: S.navWms
        entry: page.entry
        actions: FilledButton {
            objectName: "loadingCreateHeader"
            text: S.loadingCreate
            icon.source: WidgetRules.icon("add")
            onClicked: page.openCreate()
        }
        floatingActionButton: FilledButton {
            objectName: "loadingCreateFab"
            visible: !scaffold.wide
            height: 52
            text: S.loadingCreate
            icon.source: WidgetRules.icon("add")
            onClicked: page.openCreate()
        }

        PageBody {
            Item {
                BusyIndicator {
                    objectName: "loadingListProgress"
                    anchors.centerIn: parent
                    visible: page.controller.body === PagePhase.Loading
                    running: visible
                }

                Column {
                    objectName: "loadingListFailure"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: 12
                    visible: page.controller.body === PagePhase.Failure
                    Text {
                        width: parent.width
                        text: page.controller.failureText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        color: Theme.colorScheme.onSurface
                    }
                    OutlinedButton {
                        objectName: "loadingListRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.loadingRetry
                        onClicked: page.controller.refresh()
                    }
                }

                ListView {
                    id: chips
                    objectName: "loadingChips"
                    visible: page.controller.body === PagePhase.Ready
                    x: 12
                    width: parent.width - 24
                    height: 48
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.controller.chipLabels
                    delegate: Chip {
                        required property string modelData
                        required property int index
                        objectName: "loadingChip" + index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        checkable: false
                        checked: page.controller.selectedChip === index
                        text: modelData
                        font.pixelSize: 12
                        onClicked: page.controller.chooseChip(index)
                    }
                }

                Item {
                    visible: page.controller.body === PagePhase.Ready
                    anchors.top: chips.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom

                    Text {
                        objectName: "loadingListEmpty"
                        anchors.centerIn: parent
                        visible: list.count === 0
                        text: S.loadingEmpty
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        color: Theme.semantic.textTertiary
                    }

                    ListView {
                        id: list
                        objectName: "loadingList"
                        anchors.fill: parent
                        visible: count > 0
                        clip: true
                        boundsBehavior: Flickable.DragOverBounds
                        // Room below the last card for the floating button.
                        bottomMargin: 88
                        spacing: 2
                        model: page.controller.cards
                        delegate: LoadingCard {
                            width: ListView.view.width
                            onTapped: {
                                const location = page.controller.detailLocation(index);
                                if (page.entry && location !== "")
                                    page.entry.router.go(location);
                            }
                        }
                        ScrollBar.vertical: ScrollBar {}
                    }

                    PullToRefresh {
                        flickable: list
                        visible: list.visible
                        refreshing: page.controller.body === PagePhase.Loading
                        onRefresh: page.controller.refresh()
                    }
                }
            }
        }
    }
}
