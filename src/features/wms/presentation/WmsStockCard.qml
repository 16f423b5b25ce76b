import QtQuick
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The stock found (narrow): the product, the frozen tag, the quantity and the freeze button,
// which is off while a posting runs and for stock the server gave no id.
OrvaneCard {
    id: card

    property WmsPageController controller

    objectName: "wmsStockCard"
    marginHorizontal: 0
    marginVertical: 0
    implicitHeight: content.implicitHeight + 32

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ProductLabel {
                Layout.fillWidth: true
                code: card.controller ? card.controller.productCode : ""
            }
            StatusTag {
                objectName: "wmsFrozenTag"
                visible: card.controller !== null && card.controller.frozen
                text: S.frozenTag
                color: StatusPalette.color(StatusPalette.Red)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "wmsQuantity"
                Layout.fillWidth: true
                text: S.inventoryQuantity + ": " + (card.controller ? card.controller.quantityText : "")
                color: Theme.colorScheme.onSurface
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            OutlinedButton {
                objectName: "wmsFreezeNarrow"
                enabled: card.controller !== null && card.controller.freezeEnabled
                text: card.controller && card.controller.frozen ? S.unfreezeAction : S.freezeAction
                onClicked: card.controller.toggleFreeze()
            }
        }
        // Postings of this stock that wait in the offline queue.
        Text {
            objectName: "wmsStockWaiting"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.controller ? card.controller.stockWaiting : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.semanticWarning
            font.pixelSize: 13
        }
    }
}
