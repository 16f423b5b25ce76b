import QtQuick
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The content of the check sheet: the scan field (focused at opening, emptied after each Enter
// so that a scanner's codes never run together), one row per line with count/plan — orange
// below the plan, green from it on — and the buttons. Confirm works once every line is matched.
Item {
    id: content

    property OutboundCheckSheetModel model: null
    property AppSheet sheet: null

    implicitHeight: column.implicitHeight + 16 + 24

    onSheetChanged: {
        if (content.sheet)
            content.sheet.scrollControlled = true;
    }

    ColumnLayout {
        id: column
        x: 24
        y: 16
        width: content.width - 48
        height: content.height - 16 - 24
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: S.outboundCheckHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textSecondary
        }
        ScanField {
            id: scanField
            objectName: "checkScanField"
            Layout.fillWidth: true
            label: S.outboundCheckScanField
            // The sheet lies above the pages, where the camera page would open unseen.
            camera: false
            text: content.model ? content.model.scanText : ""
            onTextEdited: content.model.scanText = scanField.text
            onSubmitted: content.model.submitScan()
        }
        ListView {
            objectName: "checkRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            interactive: contentHeight > height
            model: content.model ? content.model.rows : null
            delegate: RowLayout {
                id: row
                required property string productCode
                required property string countText
                required property bool matched
                width: ListView.view.width
                height: 40
                Text {
                    Layout.fillWidth: true
                    text: row.productCode
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    color: Theme.colorScheme.onSurface

                    ElisionTip {}
                }
                Text {
                    objectName: "checkCount"
                    text: row.countText
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                    font.weight: 600
                    color: row.matched ? Theme.semantic.semanticSuccess : Theme.semantic.semanticWarning
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutlinedButton {
                objectName: "checkCancel"
                Layout.fillWidth: true
                text: S.cancel
                onClicked: content.sheet.finish(null)
            }
            FilledButton {
                objectName: "checkConfirm"
                Layout.fillWidth: true
                enabled: content.model !== null && content.model.allMatched
                text: S.outboundCheckConfirm
                onClicked: content.sheet.finish("confirm")
            }
        }
    }
}
