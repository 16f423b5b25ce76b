pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The content of the pack sheet: per carton its box number, gross weight and a quantity for each
// line, then the consumables, "add carton" and the buttons. Confirm checks the entries first; a
// problem shows in the snack bar and keeps everything; a weight out of tolerance asks before the
// sheet closes with "confirm".
Item {
    id: content

    property OutboundPackSheetModel model: null
    property AppSheet sheet: null

    function confirm() {
        const step = content.model.confirm();
        if (step === OutboundPackSheetModel.Ready)
            content.sheet.finish("confirm");
        else if (step === OutboundPackSheetModel.AskWeight)
            weightDialog.open();
    }

    implicitHeight: hint.implicitHeight + body.contentHeight + buttons.implicitHeight + 16 + 3 * 12 + 24

    onSheetChanged: {
        if (content.sheet)
            content.sheet.scrollControlled = true;
    }

    Text {
        id: hint
        x: 24
        y: 16
        width: content.width - 48
        text: S.outboundPackMultiHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        color: Theme.semantic.textSecondary
    }

    Flickable {
        id: body
        objectName: "packBody"
        x: 24
        y: hint.y + hint.height + 12
        width: content.width - 48
        height: Math.max(0, buttons.y - 12 - y)
        contentHeight: sections.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: sections
            // Room on the right for the scroll bar.
            width: body.width - 12
            spacing: 12

            Repeater {
                model: content.model ? content.model.cartons : null
                delegate: ColumnLayout {
                    id: carton
                    required property int index
                    required property string boxNo
                    required property string weightText
                    required property var quantities
                    objectName: "packCarton"
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        TextField {
                            id: boxField
                            objectName: "packBoxNo"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            placeholderText: S.outboundBoxNo
                            // A box label is scanned: the scan replaces the number suggested.
                            PageKeys.codes: true
                            text: carton.boxNo
                            onTextEdited: content.model.setBoxNo(carton.index, boxField.text)
                        }
                        TextField {
                            id: weightField
                            objectName: "packWeight"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            placeholderText: S.outboundGrossWeight
                            inputMethodHints: Qt.ImhDigitsOnly
                            text: carton.weightText
                            onTextEdited: content.model.setWeightText(carton.index, weightField.text)
                        }
                        ToolButton {
                            objectName: "packRemoveCarton"
                            visible: content.model !== null && content.model.canRemove
                            icon.source: WidgetRules.icon("delete")
                            onClicked: content.model.removeCarton(carton.index)
                        }
                    }
                    Repeater {
                        model: content.model ? content.model.lines : null
                        delegate: RowLayout {
                            id: line
                            required property int index
                            required property string productCode
                            required property string quantityText
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                text: line.productCode
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                color: Theme.colorScheme.onSurface

                                ElisionTip {}
                            }
                            Text {
                                text: line.quantityText
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                color: Theme.semantic.textSecondary
                            }
                            TextField {
                                id: quantityField
                                objectName: "packQuantity"
                                Layout.preferredWidth: 96
                                inputMethodHints: Qt.ImhDigitsOnly
                                horizontalAlignment: TextInput.AlignRight
                                text: carton.quantities[line.index] ?? ""
                                onTextEdited: content.model.setQuantity(carton.index, line.index, quantityField.text)
                            }
                        }
                    }
                    Divider {
                        Layout.fillWidth: true
                    }
                }
            }

            ColumnLayout {
                objectName: "packConsumables"
                visible: content.model !== null && content.model.hasConsumables
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: S.outboundConsumables
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.textTheme.titleSmall.pixelSize
                    font.weight: 600
                    color: Theme.colorScheme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: S.outboundConsumablesHint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                    color: Theme.semantic.textSecondary
                }
                Repeater {
                    model: content.model ? content.model.consumables : null
                    delegate: RowLayout {
                        id: consumable
                        required property int index
                        required property string label
                        required property string quantityText
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: consumable.label
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                            color: Theme.colorScheme.onSurface
                        }
                        TextField {
                            id: consumableField
                            objectName: "packConsumableQuantity"
                            Layout.preferredWidth: 96
                            inputMethodHints: Qt.ImhDigitsOnly
                            horizontalAlignment: TextInput.AlignRight
                            text: consumable.quantityText
                            onTextEdited: content.model.setConsumableQuantity(consumable.index, consumableField.text)

                            // A plain "0" while empty; the field's placeholder would float as a label.
                            Text {
                                textFormat: Text.PlainText
                                anchors.right: parent.right
                                anchors.rightMargin: consumableField.rightPadding
                                anchors.verticalCenter: parent.verticalCenter
                                visible: consumableField.text === ""
                                text: "0"
                                font: consumableField.font
                                color: Theme.input.hintColor
                            }
                        }
                    }
                }
            }

            Button {
                objectName: "packAddCarton"
                flat: true
                icon.source: WidgetRules.icon("add")
                text: S.outboundAddCarton
                onClicked: content.model.addCarton()
            }
        }
    }

    RowLayout {
        id: buttons
        x: 24
        y: content.height - 24 - height
        width: content.width - 48
        spacing: 12
        OutlinedButton {
            objectName: "packCancel"
            Layout.fillWidth: true
            text: S.cancel
            onClicked: content.sheet.finish(null)
        }
        FilledButton {
            objectName: "packConfirm"
            Layout.fillWidth: true
            text: S.confirm
            onClicked: content.confirm()
        }
    }

    Dialog {
        id: weightDialog
        objectName: "packWeightDialog"
        preferredWidth: 400
        closesOnPressOutside: false
        title: S.outboundWeightMismatch

        // The title is long in some languages: it wraps instead of being cut short.
        header: Label {
            topPadding: 24
            leftPadding: 24
            rightPadding: 24
            width: weightDialog.textWidth + 48
            text: weightDialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.dialog.titleSize
            font.weight: Theme.dialog.titleWeight
            color: Theme.dialog.titleColor
        }

        // The text's width comes from the window, not from the dialog: a wrapped text measured
        // against the dialog's own width feeds back into the dialog's height.
        readonly property real textWidth: Math.min(400, parent ? parent.width - 48 : 400) - 48

        Label {
            width: weightDialog.textWidth
            text: S.outboundWeightMismatchConfirm
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "packWeightCancel"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: S.cancel
                onClicked: weightDialog.close()
            }
            Button {
                objectName: "packWeightConfirm"
                highlighted: true
                text: S.confirm
                onClicked: {
                    weightDialog.close();
                    content.sheet.finish("confirm");
                }
            }
        }
    }
}
