import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Every widget of the UI kit on one page, for developers: the style test loads it beside the
// control gallery and, with TARVOLT_SCREENSHOT_DIR set, saves a picture in each theme.
ApplicationWindow {
    id: window

    property SnackBarQueue toasts: null

    width: 1280
    height: 1300
    visible: true
    title: "UI kit gallery"

    component Section: Label {
        font.pixelSize: Theme.textTheme.titleSmall.pixelSize
        font.weight: Theme.textTheme.titleSmall.weight
        color: Theme.semantic.textSecondary
    }
    component Frame: Rectangle {
        color: Theme.scaffoldBackgroundColor
        border.width: 1
        border.color: Theme.semantic.hairline
        clip: true
    }

    Component.onCompleted: {
        if (window.toasts)
            window.toasts.showToast("入库单 ASN-0007 已收货", SnackBarQueue.Success);
    }

    ColumnLayout {
        x: 16
        y: 16
        width: window.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 400
                spacing: 8

                Section { text: "AdaptiveScaffold, narrow (detail page)" }
                Frame {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    AdaptiveScaffold {
                        anchors.fill: parent
                        windowWidth: 500
                        title: "ASN-0007"
                        backLabel: "Warehouse"
                        actions: Row { Button { text: "Hidden when narrow" } }
                        floatingActionButton: FilledButton { text: "+ New" }
                        Text {
                            text: "Body"
                            color: Theme.colorScheme.onSurface
                            padding: 16
                        }
                    }
                }
                Section { text: "AdaptiveScaffold, wide (title header with actions)" }
                Frame {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 70
                    AdaptiveScaffold {
                        anchors.fill: parent
                        windowWidth: 1280
                        title: "Advance shipping notices"
                        actions: Row {
                            spacing: 8
                            OutlinedButton { text: "Export" }
                            FilledButton { text: "New" }
                        }
                    }
                }
                Section { text: "DetailPageHeader" }
                DetailPageHeader {
                    Layout.fillWidth: true
                    backLabel: "Returns"
                    title: "RMA-20240501-0003 · 退货单"
                    actions: FilledButton { text: "Settle" }
                }
                Section { text: "Skeletons: list and card" }
                Frame {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    SkeletonList {
                        anchors.fill: parent
                        rows: 3
                    }
                }
                SkeletonCard {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 120
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 380
                spacing: 8

                Section { text: "OrvaneCard, InfoRow, StatusTag, ProductLabel" }
                OrvaneCard {
                    Layout.fillWidth: true
                    interactive: true
                    marginHorizontal: 0
                    ColumnLayout {
                        width: parent.width
                        spacing: 0
                        RowLayout {
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: "OUT/00042"
                                font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                                font.weight: Theme.textTheme.titleMedium.weight
                                color: Theme.colorScheme.onSurface
                            }
                            StatusTag { text: "已拣货"; color: Theme.semantic.semanticSuccess }
                        }
                        InfoRow { Layout.fillWidth: true; label: "客户"; value: "上海某某贸易有限公司" }
                        InfoRow { Layout.fillWidth: true; label: "Lot"; value: "" }
                        ProductLabel { Layout.fillWidth: true; code: "SKU-10086" }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    StatusTag { text: "Draft"; color: Theme.semantic.semanticInfo }
                    StatusTag { text: "Waiting"; color: Theme.semantic.semanticWarning }
                    StatusTag { text: "Cancelled"; color: Theme.semantic.semanticError }
                    StatusTag { text: "Done"; color: Theme.semantic.semanticSuccess }
                }
                Section { text: "SectionHeader" }
                SectionHeader {
                    Layout.fillWidth: true
                    title: "明细 Lines"
                    trailing: Text { text: "12"; color: Theme.semantic.textSecondary }
                }
                Section { text: "EmptyState and ErrorState" }
                RowLayout {
                    Layout.fillWidth: true
                    Frame {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 210
                        EmptyState {
                            anchors.fill: parent
                            message: "暂无数据 No records"
                            action: OutlinedButton { text: "Reload" }
                        }
                    }
                    Frame {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 210
                        ErrorState { anchors.fill: parent }
                    }
                }
                Section { text: "CustomErrorWidget" }
                Frame {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    CustomErrorWidget {
                        anchors.fill: parent
                        message: "Type error: <b>undefined</b> is not an object"
                    }
                }
                Section { text: "PullToRefresh (refreshing)" }
                Frame {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 90
                    ListView {
                        id: refreshList
                        anchors.fill: parent
                        topMargin: 40
                        model: 3
                        delegate: Text {
                            required property int index
                            text: "Row " + index
                            color: Theme.colorScheme.onSurface
                            leftPadding: 12
                        }
                    }
                    PullToRefresh {
                        flickable: refreshList
                        refreshing: true
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 8

                Section { text: "AppSheet" }
                Frame {
                    id: sheetFrame
                    Layout.fillWidth: true
                    Layout.preferredHeight: 330
                    AppSheet {
                        parent: sheetFrame
                        modal: false
                        dim: false
                        closePolicy: Popup.NoAutoClose
                        visible: true
                        title: "通知 Notification"
                        content: Item {
                            implicitHeight: 80
                            Text {
                                anchors.centerIn: parent
                                text: "Wave W-0012 released to picking."
                                color: Theme.colorScheme.onSurface
                            }
                        }
                    }
                }
            }
        }
        Section { text: "WideDetailLayout (tabs)" }
        Frame {
            Layout.fillWidth: true
            Layout.preferredHeight: 400
            WideDetailLayout {
                anchors.fill: parent
                backLabel: "Waves"
                title: "WAVE-0012"
                rowHeight: 320
                actions: OutlinedButton { text: "Cancel wave" }
                summary: Column {
                    padding: 12
                    spacing: 4
                    Repeater {
                        model: 14
                        InfoRow {
                            required property int index
                            width: 376
                            label: "Field " + index
                            value: "Value " + index
                        }
                    }
                }
                tabs: [
                    DetailTab {
                        label: "Pickings"
                        EmptyState { anchors.fill: parent; message: "No pickings" }
                    },
                    DetailTab {
                        label: "History"
                    }
                ]
            }
        }
    }

    LiveSnackBar {
        queue: window.toasts
    }
}
