import QtQuick
import Tarvolt

// One low-stock record: the quantity in red at the left, the product code and the location.
Item {
    id: row

    required property string quantityText
    required property string productCode
    required property string location
    required property int index
    property bool lastRow: false

    implicitHeight: 56

    Text {
        id: quantity
        x: 12
        width: 36
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.quantityText
        textFormat: Text.PlainText
        elide: Text.ElideLeft
        color: Theme.semantic.semanticError
        font.pixelSize: 15
        font.bold: true

        ElisionTip {}
    }
    Column {
        anchors.left: quantity.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.productCode
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Theme.colorScheme.onSurface

            ElisionTip {}
        }
        Text {
            objectName: "lowStockLocation"
            width: parent.width
            text: row.location
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textSecondary

            ElisionTip {}
        }
    }
    Rectangle {
        visible: !row.lastRow
        x: 60
        width: row.width - 72
        height: 0.6
        anchors.bottom: parent.bottom
        color: Theme.semantic.hairline
    }
}
