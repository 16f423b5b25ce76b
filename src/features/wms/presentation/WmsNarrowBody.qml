pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The narrow workbench: one scrolling column, at most 720 wide and centred from 600: the
// warehouse, the SKU row, the quick grid, the recent SKUs, then the stock found with its actions,
// lots and recent movements. Pull past the top to reload.
Item {
    id: body

    property WmsPageController controller

    signal navigate(string location)
    signal stocktakeRequested
    signal transferRequested

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            y: 12
            width: flick.width >= 600 ? Math.min(720, flick.width - 24) : flick.width - 24
            spacing: 12

            Text {
                textFormat: Text.PlainText
                objectName: "wmsNoWarehouse"
                visible: body.controller !== null && !body.controller.hasWarehouses
                text: S.noWarehouse
                color: Theme.semantic.textSecondary
                font.pixelSize: 14
            }
            HeldChoiceBox {
                objectName: "wmsNarrowWarehouse"
                Layout.fillWidth: true
                visible: body.controller !== null && body.controller.hasWarehouses
                label: S.selectWarehouse
                model: body.controller ? body.controller.warehouseLabels : []
                chosen: body.controller ? body.controller.selectedWarehouseIndex : -1
                onActivated: index => body.controller.selectWarehouse(index)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ScanField {
                    id: scan
                    objectName: "wmsScanNarrow"
                    Layout.fillWidth: true
                    label: S.skuCodeHint
                    focusOnShow: true
                    text: body.controller ? body.controller.skuText : ""
                    onTextEdited: body.controller.skuText = text
                    onSubmitted: code => {
                        body.controller.skuText = code;
                        body.controller.lookup();
                    }
                }
                FilledButton {
                    objectName: "wmsLookupButton"
                    enabled: body.controller !== null && !body.controller.lookingUp
                    text: body.controller && body.controller.lookingUp ? "" : S.lookup
                    onClicked: {
                        body.controller.lookup();
                        scan.takeFocus();
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        running: body.controller !== null && body.controller.lookingUp
                        visible: running
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 3
                rowSpacing: 8
                columnSpacing: 8
                Repeater {
                    model: [
                        { label: S.navInbound, route: "/wms/asn", icon: "inbox", entry: 0 },
                        { label: S.navOutbound, route: "/wms/outbound", icon: "outbound", entry: 1 },
                        { label: S.navLoading, route: "/wms/loading", icon: "local_shipping", entry: -1 },
                        { label: S.navConsumable, route: "/wms/consumable", icon: "category", entry: -1 },
                        { label: S.navWave, route: "/wms/wave", icon: "waves", entry: -1 },
                        { label: S.navCycleCount, route: "/wms/count", icon: "fact_check", entry: -1 },
                        { label: S.navRma, route: "/wms/rma", icon: "assignment_return", entry: -1 },
                        { label: S.navSerial, route: "/wms/serial", icon: "qr_code_scanner", entry: -1 }
                    ]
                    delegate: WmsQuickGridTile {
                        required property var modelData
                        objectName: "wmsTile" + modelData.route
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        label: modelData.label
                        iconName: modelData.icon
                        badge: !body.controller ? "" : modelData.entry === 0 ? body.controller.inboundBadgeNarrow
                               : modelData.entry === 1 ? body.controller.outboundBadgeNarrow : ""
                        onTapped: body.navigate(modelData.route)
                    }
                }
            }

            ListView {
                objectName: "wmsRecentChips"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                visible: count > 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: body.controller ? body.controller.recentSkus : []
                delegate: Chip {
                    required property string modelData
                    text: modelData
                    checkable: false
                    onClicked: {
                        body.controller.lookupSku(modelData);
                        scan.takeFocus();
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "wmsLookupMiss"
                visible: body.controller !== null && body.controller.lookupMiss
                text: S.lookupMiss
                color: StatusPalette.color(StatusPalette.Orange)
                font.pixelSize: 14
            }

            WmsStockCard {
                Layout.fillWidth: true
                visible: body.controller !== null && body.controller.hasInventory
                controller: body.controller
            }
            RowLayout {
                Layout.fillWidth: true
                visible: body.controller !== null && body.controller.hasInventory
                spacing: 8
                OutlinedButton {
                    objectName: "wmsTransferNarrow"
                    Layout.fillWidth: true
                    enabled: body.controller !== null && body.controller.postingEnabled
                    text: S.transferAction
                    onClicked: body.transferRequested()
                }
                FilledButton {
                    objectName: "wmsStocktakeNarrow"
                    Layout.fillWidth: true
                    enabled: body.controller !== null && body.controller.postingEnabled
                    text: S.stocktakeAction
                    onClicked: body.stocktakeRequested()
                }
            }

            WmsListCard {
                objectName: "wmsLotCard"
                Layout.fillWidth: true
                visible: body.controller !== null && body.controller.hasLots
                title: S.lotSection
                model: body.controller ? body.controller.lots : null
                delegate: WmsLotRow {}
            }
            WmsListCard {
                objectName: "wmsPickingCard"
                Layout.fillWidth: true
                visible: body.controller !== null && body.controller.hasPickings
                title: S.recentMovements
                model: body.controller ? body.controller.pickings : null
                delegate: WmsPickingRow {}
            }
        }
    }

    PullToRefresh {
        flickable: flick
        refreshing: body.controller !== null && body.controller.refreshing
        onRefresh: body.controller.load()
    }
}
