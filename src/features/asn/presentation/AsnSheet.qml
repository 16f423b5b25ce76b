pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The content of the notice's receive, putaway and declaration sheets: one block per line the
// sheet offers, then Cancel and the submitting button. While the submission runs the button is
// disabled and the sheet does not close; the model says when it closes.
Item {
    id: content

    property AsnSheetModel model: null
    property AppSheet sheet: null
    readonly property bool busy: content.model ? content.model.busy : false
    readonly property int kind: content.model ? content.model.kind : AsnSheetModel.Receive

    implicitHeight: body.contentHeight + buttons.implicitHeight + 16 + 24 + (hint.visible ? hint.implicitHeight + 8 : 0)

    // Scrolls the lines so that `item`, which has just taken the focus, is wholly in view.
    function reveal(item, focused) {
        if (!item || !(focused || item.activeFocus))
            return;
        const top = item.mapToItem(blocks, 0, 0).y;
        const bottom = top + item.height;
        if (top < body.contentY)
            body.contentY = Math.max(0, top - 8);
        else if (bottom > body.contentY + body.height)
            body.contentY = Math.min(Math.max(0, body.contentHeight - body.height), bottom - body.height + 8);
    }

    onSheetChanged: {
        if (content.sheet)
            content.sheet.scrollControlled = true;
    }

    // Half-way into a submission the sheet stays: no Esc, no tap outside, no drag.
    Binding {
        target: content.sheet
        when: content.sheet !== null
        property: "holding"
        value: content.busy
    }

    Connections {
        target: content.model
        function onFinished() {
            content.sheet.finish("done");
        }
    }

    // Above the lines: the declaration's hint, or why the putaway offers no location.
    Text {
        id: hint
        objectName: "asnSheetHint"
        x: 16
        y: 4
        width: content.width - 32
        visible: text !== ""
        text: content.kind === AsnSheetModel.Declare ? S.asnDeclareHint
            : content.kind === AsnSheetModel.Putaway && content.model ? content.model.locationNote : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        color: content.kind === AsnSheetModel.Declare ? Theme.semantic.textSecondary
                                                      : Theme.semantic.semanticWarning
    }

    Flickable {
        id: body
        objectName: "asnSheetBody"
        x: 16
        y: hint.visible ? hint.y + hint.height + 8 : 0
        width: content.width - 32
        height: Math.max(0, buttons.y - 12 - y)
        contentHeight: blocks.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: blocks
            width: body.width - 12
            spacing: 16

            Repeater {
                model: content.model ? content.model.rows : null
                // One line. The QC choice stands beside the quantity and follows it in the Tab
                // order: quantity, QC, lot, expiry, serial numbers.
                delegate: Item {
                    id: block
                    required property int index
                    required property string skuCode
                    required property string heading
                    required property string initialText
                    required property int locationIndex
                    objectName: "asnSheetBlock" + index
                    Layout.fillWidth: true
                    implicitHeight: fields.implicitHeight

                    ColumnLayout {
                        id: fields
                        width: parent.width
                        spacing: 8

                        Text {
                            Layout.fillWidth: true
                            visible: content.kind !== AsnSheetModel.Declare
                            text: block.heading
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                            font.weight: Font.DemiBold
                            color: Theme.colorScheme.onSurface

                            ElisionTip {}
                        }

                        // Declaration: the product over its declared name, across the sheet's
                        // width, so a long name reads whole.
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: content.kind === AsnSheetModel.Declare
                            spacing: 4
                            ProductLabel {
                                objectName: "asnProduct" + block.index
                                Layout.fillWidth: true
                                code: block.skuCode
                                font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                font.weight: Font.DemiBold
                                color: Theme.colorScheme.onSurface
                            }
                            TextField {
                                id: nameField
                                objectName: "asnName" + block.index
                                Layout.fillWidth: true
                                placeholderText: S.asnDeclareName
                                text: block.initialText
                                onTextEdited: content.model.setName(block.index, text)
                                onActiveFocusChanged: content.reveal(nameField)
                            }
                        }

                        RowLayout {
                            id: quantityRow
                            Layout.fillWidth: true
                            visible: content.kind !== AsnSheetModel.Declare
                            spacing: 8
                            TextField {
                                id: qtyField
                                objectName: "asnQty" + block.index
                                Layout.fillWidth: true
                                placeholderText: content.kind === AsnSheetModel.Putaway ? S.asnPutawayQty : S.asnReceiveQty
                                inputMethodHints: Qt.ImhFormattedNumbersOnly
                                onTextEdited: content.model.setQuantity(block.index, text)
                                onActiveFocusChanged: content.reveal(qtyField)
                            }
                            SegmentedButtons {
                                id: qc
                                objectName: "asnQc" + block.index
                                visible: content.kind === AsnSheetModel.Receive
                                segments: [S.asnQcPass, S.asnQcFail]
                                currentIndex: 0
                                onActivated: index => {
                                    content.model.setQcFail(block.index, index === 1);
                                    qc.currentIndex = index;
                                }
                                onSegmentFocused: content.reveal(qc, true)
                            }
                            // Nothing is chosen until the user chooses: the first entry is no default.
                            HeldChoiceBox {
                                id: locationBox
                                objectName: "asnLocation" + block.index
                                visible: content.kind === AsnSheetModel.Putaway
                                Layout.fillWidth: true
                                Layout.preferredWidth: 200
                                model: content.model ? content.model.locationNames : []
                                chosen: block.locationIndex
                                hint: S.asnPutawayTargetLocation
                                onActivated: index => content.model.setLocation(block.index, index)
                                onActiveFocusChanged: content.reveal(locationBox)
                            }
                        }

                        TextField {
                            id: lotField
                            objectName: "asnLot" + block.index
                            Layout.fillWidth: true
                            visible: content.kind === AsnSheetModel.Receive
                            placeholderText: S.asnLotName
                            // A lot is scanned off its label: the scan replaces the text.
                            PageKeys.codes: true
                            onTextEdited: content.model.setLot(block.index, text)
                            onActiveFocusChanged: content.reveal(lotField)
                        }
                        TextField {
                            id: expiryField
                            objectName: "asnExpiry" + block.index
                            Layout.fillWidth: true
                            visible: content.kind === AsnSheetModel.Receive
                            placeholderText: S.asnExpiryDate
                            inputMethodHints: Qt.ImhDate
                            onTextEdited: content.model.setExpiry(block.index, text)
                            onActiveFocusChanged: content.reveal(expiryField)
                        }
                        TextField {
                            id: serialsField
                            objectName: "asnSerials" + block.index
                            Layout.fillWidth: true
                            visible: content.kind === AsnSheetModel.Receive
                            placeholderText: S.asnReceiveSerialNos
                            // Serial numbers are scanned one after another, each added after
                            // those before.
                            PageKeys.codeList: true
                            onTextEdited: content.model.setSerials(block.index, text)
                            onActiveFocusChanged: content.reveal(serialsField)
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        id: buttons
        x: 16
        y: content.height - height - 24
        width: content.width - 32
        spacing: 8
        Item {
            Layout.fillWidth: true
            visible: content.kind !== AsnSheetModel.Declare
        }
        Button {
            objectName: "asnSheetCancel"
            flat: true
            visible: content.kind !== AsnSheetModel.Declare
            enabled: !content.busy
            text: S.asnCancel
            onClicked: content.sheet.finish(null)
        }
        FilledButton {
            objectName: "asnSheetSubmit"
            Layout.fillWidth: content.kind === AsnSheetModel.Declare
            enabled: !content.busy
            // Room for the spinner beside the label, never over its end.
            rightPadding: content.busy ? leftPadding + 28 : leftPadding
            text: content.kind === AsnSheetModel.Receive ? S.asnActionReceive
                : content.kind === AsnSheetModel.Putaway ? S.asnActionPutaway : S.confirm
            onClicked: content.model.submit()
            // While the call runs (up to the time-out that stores it offline) the pressed button
            // shows that it works.
            BusyIndicator {
                objectName: "asnSheetProgress"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: content.busy
                running: visible
            }
        }
    }
}
