pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The wide workbench, at most 1200 wide: six entry cards, the key-figure strip, and the main card
// with the SKU field, the stock found with its actions and the low-stock table, whose rows look
// their product up. Pull the table past its top to reload.
Item {
    id: body

    property WmsPageController controller

    signal navigate(string location)
    signal stocktakeRequested
    signal transferRequested

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(1200, body.width - 32)
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: [
                    { label: S.navInbound, route: "/wms/asn", icon: "inbox", entry: 0 },
                    { label: S.navOutbound, route: "/wms/outbound", icon: "outbound", entry: 1 },
                    { label: S.navCycleCount, route: "/wms/count", icon: "fact_check", entry: -1 },
                    { label: S.navWave, route: "/wms/wave", icon: "waves", entry: -1 },
                    { label: S.navLoading, route: "/wms/loading", icon: "local_shipping", entry: -1 },
                    { label: S.navConsumable, route: "/wms/consumable", icon: "category", entry: -1 }
                ]
                delegate: WmsQuickEntryCard {
                    required property var modelData
                    objectName: "wmsEntry" + modelData.route
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: modelData.label
                    iconName: modelData.icon
                    badge: !body.controller ? "" : modelData.entry === 0 ? body.controller.inboundBadgeWide
                               : modelData.entry === 1 ? body.controller.outboundBadgeWide : ""
                    onTapped: body.navigate(modelData.route)
                }
            }
        }

        OrvaneCard {
            objectName: "wmsKpiStrip"
            Layout.fillWidth: true
            marginHorizontal: 0
            marginVertical: 0
            implicitHeight: 88
            RowLayout {
                anchors.fill: parent
                spacing: 16
                WmsKpiCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: S.metricSkus
                    value: body.controller ? body.controller.skuCountText : "—"
                }
                Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.semantic.hairline }
                WmsKpiCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: S.metricTotalQuantity
                    value: body.controller ? body.controller.totalQuantityText : "—"
                }
                Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.semantic.hairline }
                WmsKpiCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: S.kpiPendingInbound
                    value: body.controller ? body.controller.pendingInboundText : "—"
                    valueColor: body.controller && body.controller.pendingInboundActive
                                ? Theme.colorScheme.primary : Theme.colorScheme.onSurface
                }
                Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.semantic.hairline }
                WmsKpiCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: S.kpiPendingOutbound
                    value: body.controller ? body.controller.pendingOutboundText : "—"
                    valueColor: body.controller && body.controller.pendingOutboundActive
                                ? Theme.colorScheme.primary : Theme.colorScheme.onSurface
                }
                Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.semantic.hairline }
                WmsKpiCell {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: S.lowStockTitle
                    value: body.controller ? body.controller.lowStockCountText : "—"
                    valueColor: body.controller && body.controller.lowStockWarning
                                ? Theme.semantic.semanticWarning : Theme.colorScheme.onSurface
                }
            }
        }

        OrvaneCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Enter in the scan field is a look-up, not a press of the card around it.
            Keys.enabled: false
            marginHorizontal: 0
            marginVertical: 0
            padding: 0

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 16
                    ScanField {
                        id: scan
                        objectName: "wmsScanWide"
                        Layout.preferredWidth: 340
                        label: S.skuCodeHint
                        focusOnShow: true
                        text: body.controller ? body.controller.skuText : ""
                        onTextEdited: body.controller.skuText = text
                        onSubmitted: code => {
                            body.controller.skuText = code;
                            body.controller.lookup();
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "wmsLowStockTitle"
                        Layout.fillWidth: true
                        text: body.controller ? body.controller.lowStockTitle : S.lowStockTitle
                        elide: Text.ElideRight
                        color: Theme.colorScheme.onSurface
                        font.pixelSize: 16
                        font.weight: Font.DemiBold

                        ElisionTip {}
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "wmsLookupMissWide"
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 8
                    visible: body.controller !== null && body.controller.lookupMiss
                    text: S.lookupMiss
                    color: Theme.semantic.semanticWarning
                    font.pixelSize: 14
                }
                Rectangle {
                    objectName: "wmsStockRow"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    implicitHeight: 52
                    radius: 8
                    visible: body.controller !== null && body.controller.hasInventory
                    color: Theme.colorScheme.secondaryContainer
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 12
                        ProductLabel {
                            Layout.fillWidth: true
                            code: body.controller ? body.controller.productCode : ""
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "wmsQuantityWide"
                            text: S.inventoryQuantity + ": " + (body.controller ? body.controller.quantityText : "")
                            color: Theme.colorScheme.onSurface
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        StatusTag {
                            visible: body.controller !== null && body.controller.frozen
                            text: S.frozenTag
                            color: Theme.colorScheme.error
                        }
                        OutlinedButton {
                            objectName: "wmsFreezeWide"
                            enabled: body.controller !== null && body.controller.freezeEnabled
                            text: body.controller && body.controller.frozen ? S.unfreezeAction : S.freezeAction
                            onClicked: body.controller.toggleFreeze()
                        }
                        OutlinedButton {
                            objectName: "wmsTransferWide"
                            enabled: body.controller !== null && body.controller.postingEnabled
                            text: S.transferAction
                            onClicked: body.transferRequested()
                        }
                        FilledButton {
                            objectName: "wmsStocktakeWide"
                            enabled: body.controller !== null && body.controller.postingEnabled
                            text: S.stocktakeAction
                            onClicked: body.stocktakeRequested()
                        }
                    }
                }
                // Postings of this stock that wait in the offline queue.
                Text {
                    objectName: "wmsStockWaitingWide"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    visible: body.controller !== null && body.controller.hasInventory && text !== ""
                    text: body.controller ? body.controller.stockWaiting : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.semantic.semanticWarning
                    font.pixelSize: 13
                }

                Row {
                    id: header
                    readonly property real unit: (width - 32 - 88) / 50
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    height: 36
                    Repeater {
                        model: [[S.columnSku, 22], [S.serialLocation, 16], [S.inventoryQuantity, 12]]
                        delegate: Text {
                            textFormat: Text.PlainText
                            required property var modelData
                            width: header.unit * modelData[1]
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData[0]
                            elide: Text.ElideRight
                            color: Theme.semantic.textSecondary
                            font.pixelSize: 12
                            font.weight: Font.DemiBold

                            ElisionTip {}
                        }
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

                    ListView {
                        id: table
                        objectName: "wmsLowStockTable"
                        anchors.fill: parent
                        clip: true
                        boundsBehavior: Flickable.DragOverBounds
                        visible: body.controller !== null
                                 && body.controller.figurePhase === WmsPageController.FiguresLoaded
                        model: body.controller ? body.controller.lowStock : null
                        ScrollBar.vertical: ScrollBar {}
                        delegate: WmsLowStockRow {
                            width: table.width
                            onLookupRequested: code => {
                                body.controller.lookupSku(code);
                                scan.takeFocus();
                            }
                        }
                    }
                    PullToRefresh {
                        flickable: table
                        refreshing: body.controller !== null && body.controller.refreshing
                        onRefresh: body.controller.load()
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "wmsLowStockEmpty"
                        anchors.centerIn: parent
                        visible: table.visible && table.count === 0
                        text: S.lowStockEmpty
                        color: Theme.semantic.textTertiary
                        font.pixelSize: 14
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: body.controller !== null
                                 && body.controller.figurePhase === WmsPageController.FiguresLoading
                        visible: running
                    }
                    Column {
                        objectName: "wmsFiguresFailure"
                        anchors.centerIn: parent
                        spacing: 8
                        visible: body.controller !== null
                                 && body.controller.figurePhase === WmsPageController.FiguresFailed
                        Text {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.loadFailed
                            color: Theme.colorScheme.onSurface
                            font.pixelSize: 14
                        }
                        OutlinedButton {
                            objectName: "wmsFiguresRetry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.retry
                            onClicked: body.controller.loadFigures()
                        }
                    }
                }
            }
        }
    }
}
