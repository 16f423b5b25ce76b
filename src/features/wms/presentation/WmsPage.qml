pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The inventory workbench at "/wms": choose a warehouse, look a SKU up by typing or scanning it,
// freeze or unfreeze its stock, post a stocktake or move stock to another warehouse; the key
// figures, the low-stock list and the quick entries into the other warehouse screens around it.
// Wide from 900, narrow below. The SKU field keeps the focus after Enter, so SKU after SKU can be
// scanned; a pull past the top or F5 reloads the workbench and its figures (while a posting runs,
// once its outcome is shown).
Rectangle {
    id: page

    property PageEntry entry
    readonly property WmsPageController controller: entry ? entry.holder as WmsPageController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property bool ready: page.controller !== null && page.controller.phase === WmsPageController.Ready

    function go(location: string) {
        if (page.entry)
            page.entry.router.go(location);
    }

    color: Theme.scaffoldBackgroundColor

    StocktakeDialog {
        id: stocktakeDialog
        controller: page.controller
    }
    TransferDialog {
        id: transferDialog
        controller: page.controller
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navWms
        entry: page.entry
        actions: Row {
            spacing: 8
            HeldChoiceBox {
                objectName: "wmsWideWarehouse"
                width: 280
                implicitHeight: 40
                visible: page.ready && page.controller.hasWarehouses
                model: page.controller ? page.controller.warehouseLabels : []
                chosen: page.controller ? page.controller.selectedWarehouseIndex : -1
                hint: S.selectWarehouse
                onActivated: index => page.controller.selectWarehouse(index)
            }
        }

        Item {
            BusyIndicator {
                objectName: "wmsLoading"
                anchors.centerIn: parent
                running: page.controller !== null && page.controller.phase === WmsPageController.Loading
                visible: running
            }

            Column {
                objectName: "wmsFailure"
                anchors.centerIn: parent
                spacing: 12
                visible: page.controller !== null && page.controller.phase === WmsPageController.Failure
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.loadFailed
                    color: Theme.colorScheme.onSurface
                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                }
                OutlinedButton {
                    objectName: "wmsRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.retry
                    onClicked: page.controller.load()
                }
            }

            WmsNarrowBody {
                id: narrowBody
                anchors.fill: parent
                visible: page.ready && !page.wide
                controller: page.controller
                onNavigate: location => page.go(location)
                onStocktakeRequested: stocktakeDialog.openIfPossible()
                onTransferRequested: transferDialog.openIfPossible()
            }
            WmsWideBody {
                id: wideBody
                anchors.fill: parent
                visible: page.ready && page.wide
                controller: page.controller
                onNavigate: location => page.go(location)
                onStocktakeRequested: stocktakeDialog.openIfPossible()
                onTransferRequested: transferDialog.openIfPossible()
            }
        }
    }
}
