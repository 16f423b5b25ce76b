import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One loading list: number and status; warehouse, vehicle and driver; pickings and boxes; the
// receiver once handed over.
OrvaneCard {
    id: card

    required property int index
    required property string loadingNumber
    required property string statusLabel
    required property color statusColor
    required property string warehouseCode
    required property string vehicleNo
    required property string driverName
    required property string countsText
    required property string handoverText

    component Meta: Row {
        id: meta
        property string iconName
        property string text
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: meta.iconName
            size: 14
            color: Theme.semantic.textTertiary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: meta.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary
        }
    }

    interactive: true
    marginVertical: 5

    ColumnLayout {
        width: parent.width
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "loadingCardNumber"
                Layout.fillWidth: true
                text: card.loadingNumber
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            StatusTag {
                objectName: "loadingCardStatus"
                text: card.statusLabel
                color: card.statusColor
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            Meta {
                iconName: "warehouse"
                text: card.warehouseCode
            }
            Meta {
                visible: card.vehicleNo !== ""
                iconName: "local_shipping"
                text: card.vehicleNo
            }
            Meta {
                visible: card.driverName !== ""
                iconName: "person"
                text: card.driverName
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.countsText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary
        }
        Text {
            Layout.fillWidth: true
            visible: card.handoverText !== ""
            text: card.handoverText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary
        }
    }
}
