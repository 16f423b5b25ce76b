import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One line in the receive section: SKU, received/expected and lot, the quantity to receive (the
// remainder as hint) and the QC verdict.
ColumnLayout {
    id: line

    required property int index
    required property string skuCode
    required property string receiveProgress
    required property string receiveHint
    required property string receiveQty
    required property bool qcFail
    property RmaDetailController controller: null

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        ProductLabel {
            Layout.fillWidth: true
            code: line.skuCode
        }
        Text {
            text: line.receiveProgress
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.semantic.textSecondary
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            text: S.rmaReceive
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.colorScheme.onSurface
        }
        TextField {
            objectName: "rmaReceiveQty" + line.index
            Layout.fillWidth: true
            placeholderText: line.receiveHint
            hintOnly: true
            inputMethodHints: Qt.ImhDigitsOnly
            text: line.receiveQty
            onTextEdited: line.controller.setReceiveQty(line.index, text)
        }
    }
    SegmentedButtons {
        objectName: "rmaQc" + line.index
        Layout.fillWidth: true
        segments: [S.rmaQcPass, S.rmaQcFail]
        currentIndex: line.qcFail ? 1 : 0
        onActivated: index => line.controller.setQcFail(line.index, index === 1)
    }
}
