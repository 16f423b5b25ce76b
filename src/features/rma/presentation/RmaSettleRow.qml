import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One line in the settle section: SKU with what was received and disposed of, the disposition,
// the quantity (the remainder as hint) and, for restock only, the target location.
ColumnLayout {
    id: line

    required property int index
    required property string skuCode
    required property string settleSummary
    required property string settleHint
    required property string settleQty
    required property int dispositionIndex
    required property int targetIndex
    required property bool showsTarget
    property RmaDetailController controller: null

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        ProductLabel {
            Layout.fillWidth: true
            code: line.skuCode
        }
        Text {
            text: line.settleSummary
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.semantic.textSecondary
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 12
        ComboBox {
            objectName: "rmaDisposition" + line.index
            width: 160
            model: line.controller ? line.controller.dispositionLabels : []
            currentIndex: line.dispositionIndex
            onActivated: index => line.controller.setDisposition(line.index, index)
        }
        TextField {
            objectName: "rmaSettleQty" + line.index
            width: 110
            placeholderText: line.settleHint
            hintOnly: true
            inputMethodHints: Qt.ImhDigitsOnly
            text: line.settleQty
            onTextEdited: line.controller.setSettleQty(line.index, text)
        }
        HeldChoiceBox {
            objectName: "rmaTarget" + line.index
            width: 200
            visible: line.showsTarget
            model: line.controller ? line.controller.targetNames : []
            chosen: line.targetIndex
            hint: S.rmaTargetLocation
            onActivated: index => line.controller.setTarget(line.index, index)
        }
    }
}
