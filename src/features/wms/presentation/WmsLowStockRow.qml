import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// One low-stock item: product code, location and quantity in the table's columns (22:16:12, then
// the button's 88); the row or its button looks the product up.
Rectangle {
    id: row

    required property string productCode
    required property string locationText
    required property string quantityText

    signal lookupRequested(string code)

    implicitHeight: 44
    color: area.containsMouse ? Theme.semantic.fillGray : "transparent"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.lookupRequested(row.productCode)
    }
    Row {
        id: cells
        readonly property real unit: (row.width - 32 - 88) / 50
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        Text {
            width: cells.unit * 22
            anchors.verticalCenter: parent.verticalCenter
            text: row.productCode
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.colorScheme.onSurface
            font.pixelSize: 14

            ElisionTip {}
        }
        Text {
            textFormat: Text.PlainText
            width: cells.unit * 16
            anchors.verticalCenter: parent.verticalCenter
            text: row.locationText
            elide: Text.ElideRight
            color: Theme.semantic.textSecondary
            font.pixelSize: 14

            ElisionTip {}
        }
        Text {
            textFormat: Text.PlainText
            width: cells.unit * 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.quantityText
            color: Theme.semantic.semanticWarning
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Item {
            width: 88
            height: parent.height
            ToolButton {
                anchors.centerIn: parent
                text: "›"
                onClicked: row.lookupRequested(row.productCode)
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.semantic.hairline
    }
}
