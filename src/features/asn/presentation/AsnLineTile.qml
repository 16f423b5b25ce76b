import QtQuick
import TarvoltStyle
import Tarvolt

// One line of a notice, 64 high: the product, its expected, received and put-away quantities
// (on two lines when what waits makes them long: the tile has room for both), and a red "QC
// Fail" chip unless the line passed QC. A located line is tinted for a while.
Item {
    id: tile

    required property int index
    required property string skuCode
    required property string quantities
    required property bool qcFail
    required property bool highlighted

    objectName: "asnLine" + index
    height: 64

    Rectangle {
        anchors.fill: parent
        visible: tile.highlighted
        color: Qt.rgba(StatusPalette.color(StatusPalette.Blue).r, StatusPalette.color(StatusPalette.Blue).g,
                       StatusPalette.color(StatusPalette.Blue).b, 0.12)
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: chip.visible ? chip.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        ProductLabel {
            width: parent.width
            code: tile.skuCode
            font.weight: Font.Medium
        }
        Text {
            objectName: "asnLineQuantities"
            width: parent.width
            text: tile.quantities
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: Theme.semantic.textSecondary

            ElisionTip {}
        }
    }
    StatusTag {
        id: chip
        objectName: "asnQcFailChip"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: tile.qcFail
        text: S.asnQcFail
        color: StatusPalette.color(StatusPalette.Red)
    }
    Divider {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
