pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The cycle count: choose a plan in progress, narrow the list to the pending tasks, find a task
// by scanning its SKU, and enter each task's counted quantity, in a dialog on a narrow window and
// in a side panel on a wide one. Blind tasks never show their book quantity before they are
// counted. Counts are scanned one after another without the mouse: a scanned SKU that selects a
// pending task puts the cursor into its counted quantity (the panel's, or the dialog's on a
// narrow window); once the count is entered the scan field takes the focus back with its last
// code selected, so the next scan replaces it.
Rectangle {
    id: page

    property PageEntry entry
    readonly property CycleCountPageController controller: entry ? entry.holder as CycleCountPageController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property bool ready: page.controller && page.controller.phase === CycleCountPageController.Ready
                                  && page.controller.hasActivePlan

    // A scanned SKU selected the pending task in `row`: its count is taken next.
    function countLocated(row: int) {
        if (row < 0)
            return;
        if (page.wide)
            countPanel.focusQuantity();
        else
            countDialog.openFor(row);
    }

    color: Theme.scaffoldBackgroundColor

    Component.onCompleted: {
        if (page.controller)
            page.controller.load();
    }

    CountDialog {
        id: countDialog
        controller: page.controller
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navCycleCount
        backLabel: S.navWms
        customBack: true
        router: page.entry ? page.entry.router : null
        onBack: {
            if (page.entry)
                page.entry.router.go("/wms");
        }

        Item {
            BusyIndicator {
                objectName: "countLoading"
                anchors.centerIn: parent
                running: page.controller && page.controller.phase === CycleCountPageController.Loading
                visible: running
            }

            // The plans could not be read: the failure and a retry.
            Column {
                objectName: "countFailure"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                spacing: 12
                visible: page.controller && page.controller.phase === CycleCountPageController.Failure
                Text {
                    width: Math.min(implicitWidth, parent.parent.width - 32)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.controller ? page.controller.failureText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.colorScheme.onSurface
                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                }
                OutlinedButton {
                    objectName: "countFailureRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.retry
                    onClicked: page.controller.load()
                }
            }

            // No plan in progress.
            OrvaneCard {
                objectName: "countNoPlan"
                anchors.top: parent.top
                anchors.topMargin: 16
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(720, parent.width)
                height: 360
                implicitHeight: 360
                visible: page.controller && page.controller.phase === CycleCountPageController.Ready
                         && !page.controller.hasActivePlan
                EmptyState {
                    anchors.fill: parent
                    message: S.countNoActivePlan
                    iconName: "fact_check"
                    action: Column {
                        spacing: 12
                        Text {
                            textFormat: Text.PlainText
                            width: 280
                            text: S.countNoActivePlanHint
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 12
                            color: Theme.semantic.textTertiary
                        }
                        FilledButton {
                            objectName: "countNoPlanRetry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon.source: WidgetRules.icon("refresh")
                            text: S.retry
                            onClicked: page.controller.load()
                        }
                    }
                }
            }

            // Narrow: one column.
            ColumnLayout {
                objectName: "countNarrow"
                anchors.fill: parent
                visible: page.ready && !page.wide
                spacing: 8

                PlanSelector {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 8
                    controller: page.controller
                }
                PendingOnlySwitch {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    visible: page.controller.planSelected
                    controller: page.controller
                }
                ScanField {
                    id: narrowScan
                    objectName: "countScanNarrow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    visible: page.controller.planSelected
                    label: S.countScanLocateHint
                    router: page.entry ? page.entry.router : null
                    focusOnShow: true
                    text: page.controller.locateText
                    onTextEdited: page.controller.locateText = text
                    onSubmitted: code => {
                        page.controller.locateText = code;
                        page.countLocated(page.controller.locate(code));
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: page.controller.planSelected

                    ListView {
                        id: narrowList
                        objectName: "countTiles"
                        anchors.fill: parent
                        clip: true
                        boundsBehavior: Flickable.DragOverBounds
                        model: page.controller.tasks
                        ScrollBar.vertical: ScrollBar {}
                        delegate: CountTaskTile {
                            width: narrowList.width
                            busy: page.controller.busy
                            onCountRequested: row => countDialog.openFor(row)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "countEmptyNarrow"
                        anchors.centerIn: parent
                        visible: page.controller.tasksEmpty
                        text: S.countTaskEmpty
                        color: Theme.semantic.textTertiary
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    }
                    PullToRefresh {
                        flickable: narrowList
                        visible: narrowList.visible && !page.wide
                        onRefresh: page.controller.refresh()
                    }
                }
            }

            // Wide: the task card beside the count card.
            RowLayout {
                objectName: "countWide"
                anchors.top: parent.top
                anchors.topMargin: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(1200, parent.width - 24)
                height: parent.height - 24
                visible: page.ready && page.wide
                spacing: 16

                // Sized by the row, not by what they hold.
                OrvaneCard {
                    implicitWidth: 0
                    implicitHeight: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 11
                    marginHorizontal: 0
                    marginVertical: 0
                    padding: 0

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 8

                        PlanSelector {
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            Layout.topMargin: 16
                            controller: page.controller
                        }
                        PendingOnlySwitch {
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            visible: page.controller.planSelected
                            controller: page.controller
                        }
                        ScanField {
                            id: wideScan
                            objectName: "countScanWide"
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            visible: page.controller.planSelected
                            label: S.countScanLocateHint
                            router: page.entry ? page.entry.router : null
                            focusOnShow: true
                            text: page.controller.locateText
                            onTextEdited: page.controller.locateText = text
                            onSubmitted: code => {
                                page.controller.locateText = code;
                                page.countLocated(page.controller.locate(code));
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: Theme.semantic.hairline
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: page.controller.planSelected

                            ListView {
                                id: wideList
                                objectName: "countRows"
                                anchors.fill: parent
                                clip: true
                                model: page.controller.tasks
                                ScrollBar.vertical: ScrollBar {}
                                delegate: CountTaskRow {
                                    width: wideList.width
                                    onChosen: row => {
                                        if (page.controller.selectRow(row))
                                            countPanel.focusQuantity();
                                    }
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "countEmptyWide"
                                anchors.centerIn: parent
                                visible: page.controller.tasksEmpty
                                text: S.countTaskEmpty
                                color: Theme.semantic.textTertiary
                                font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                            }
                        }
                    }
                }

                OrvaneCard {
                    implicitWidth: 0
                    implicitHeight: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 9
                    marginHorizontal: 0
                    marginVertical: 0

                    Column {
                        objectName: "countPanelHint"
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 12
                        visible: !page.controller.hasSelectedTask
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "edit_note"
                            size: 44
                            color: Theme.semantic.textTertiary
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: S.countSelectTaskHint
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 13
                            color: Theme.semantic.textTertiary
                        }
                    }
                    CountPanel {
                        id: countPanel
                        anchors.fill: parent
                        visible: page.controller.hasSelectedTask
                        controller: page.controller
                    }
                }
            }
        }
    }
}
