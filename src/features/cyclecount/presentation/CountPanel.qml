import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The count panel of the wide layout, for the selected task: its SKU and meta line, the book
// quantity (or the blind tag), the counted quantity and remark, the variance the typed quantity
// would make (never for a blind task) and the submit button, off while a count is submitted.
ScrollView {
    id: panel

    property CycleCountPageController controller

    // A count was entered and is on its way: the page goes back to scanning.
    signal counted

    function submit() {
        if (panel.controller.submitPanel())
            panel.counted();
    }

    // Puts the cursor into the counted quantity.
    function focusQuantity() {
        countedField.forceActiveFocus();
    }

    objectName: "countPanel"
    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: panel.availableWidth
        spacing: 10

        Text {
            textFormat: Text.PlainText
            text: S.countSubmit
            font.pixelSize: Theme.textTheme.titleMedium.pixelSize
            font.weight: Font.DemiBold
            color: Theme.colorScheme.onSurface
        }
        Text {
            objectName: "countPanelSku"
            Layout.fillWidth: true
            text: panel.controller.selectedSku
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.weight: Font.Bold
            color: Theme.colorScheme.onSurface
        }
        Text {
            objectName: "countPanelMeta"
            Layout.fillWidth: true
            text: panel.controller.selectedMeta
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.semantic.textSecondary
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.semantic.hairline
        }
        RowLayout {
            visible: !panel.controller.selectedBlind
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: S.countExpected + ":"
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            Text {
                objectName: "countPanelExpected"
                text: panel.controller.selectedExpected
                textFormat: Text.PlainText
                font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface
            }
        }
        Rectangle {
            objectName: "countPanelBlind"
            readonly property color tint: Theme.colorScheme.primary
            Layout.fillWidth: true
            visible: panel.controller.selectedBlind
            implicitHeight: blindText.implicitHeight + 16
            radius: 8
            color: Qt.rgba(tint.r, tint.g, tint.b, 0.08)
            Text {
                textFormat: Text.PlainText
                id: blindText
                anchors.fill: parent
                anchors.margins: 8
                text: S.countBlindTag
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: StatusPalette.color(StatusPalette.Blue)
            }
        }
        TextField {
            id: countedField
            objectName: "countPanelQty"
            Layout.fillWidth: true
            placeholderText: S.countCountedQty
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: panel.controller.countedText
            onTextEdited: panel.controller.countedText = text
            onAccepted: panel.submit()
        }
        TextField {
            objectName: "countPanelRemark"
            Layout.fillWidth: true
            placeholderText: S.countRemark
            text: panel.controller.remarkText
            onTextEdited: panel.controller.remarkText = text
            onAccepted: panel.submit()
        }
        Rectangle {
            id: varianceBox
            objectName: "countVarianceBox"
            readonly property color toneColor: panel.controller.varianceColor
            readonly property color textColor: panel.controller.varianceTextColor
            Layout.fillWidth: true
            visible: panel.controller.varianceVisible
            implicitHeight: 44
            radius: 8
            color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.10)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: S.countVariance + ":"
                    font.pixelSize: 13
                    color: varianceBox.textColor
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "countVarianceValue"
                    Layout.fillWidth: true
                    text: panel.controller.varianceText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: varianceBox.textColor
                }
            }
        }
        FilledButton {
            objectName: "countPanelSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 4
            enabled: !panel.controller.busy
            text: S.countSubmit
            onClicked: panel.submit()
        }
    }
}
