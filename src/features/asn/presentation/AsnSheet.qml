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

    onSheetChanged: {
        if (content.sheet)
            content.sheet.scrollControlled = true;
    }

    // Half-way into a submission the sheet stays: no Esc, no tap outside, no drag.
    Binding {
        target: content.sheet
        when: content.sheet !== null && content.busy
        property: "closePolicy"
        value: Popup.NoAutoClose
    }

    Connections {
        target: content.model
        function onFinished() {
            content.sheet.finish("done");
        }
    }

    Text {
        id: hint
        x: 16
        y: 4
        width: content.width - 32
        visible: content.kind === AsnSheetModel.Declare
        text: S.asnDeclareHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        color: Theme.semantic.textSecondary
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
                delegate: ColumnLayout {
                    id: block
                    required property int index
                    required property string skuCode
                    required property string heading
                    required property string initialText
                    objectName: "asnSheetBlock" + index
                    Layout.fillWidth: true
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
                    }

                    // Declaration: the product and its declared name.
                    RowLayout {
                        Layout.fillWidth: true
                        visible: content.kind === AsnSheetModel.Declare
                        spacing: 8
                        ProductLabel {
                            Layout.preferredWidth: 110
                            code: block.skuCode
                            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                        }
                        TextField {
                            objectName: "asnName" + block.index
                            Layout.fillWidth: true
                            placeholderText: S.asnDeclareName
                            text: block.initialText
                            onTextEdited: content.model.setName(block.index, text)
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: content.kind !== AsnSheetModel.Declare
                        spacing: 8
                        TextField {
                            objectName: "asnQty" + block.index
                            Layout.fillWidth: true
                            placeholderText: content.kind === AsnSheetModel.Putaway ? S.asnPutawayQty : S.asnReceiveQty
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            onTextEdited: content.model.setQuantity(block.index, text)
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
                        }
                        ComboBox {
                            objectName: "asnLocation" + block.index
                            visible: content.kind === AsnSheetModel.Putaway
                            Layout.fillWidth: true
                            Layout.preferredWidth: 200
                            model: content.model ? content.model.locationNames : []
                            // Nothing is chosen until the user chooses: the first entry is no default.
                            currentIndex: {
                                const names = content.model ? content.model.locationNames : [];
                                return names.length > 0 ? content.model.locationIndex(block.index) : -1;
                            }
                            displayText: currentIndex < 0 ? S.asnPutawayTargetLocation : currentText
                            onActivated: index => content.model.setLocation(block.index, index)
                        }
                    }

                    TextField {
                        objectName: "asnLot" + block.index
                        Layout.fillWidth: true
                        visible: content.kind === AsnSheetModel.Receive
                        placeholderText: S.asnLotName
                        onTextEdited: content.model.setLot(block.index, text)
                    }
                    TextField {
                        objectName: "asnExpiry" + block.index
                        Layout.fillWidth: true
                        visible: content.kind === AsnSheetModel.Receive
                        placeholderText: S.asnExpiryDate
                        inputMethodHints: Qt.ImhDate
                        onTextEdited: content.model.setExpiry(block.index, text)
                    }
                    TextField {
                        objectName: "asnSerials" + block.index
                        Layout.fillWidth: true
                        visible: content.kind === AsnSheetModel.Receive
                        placeholderText: S.asnReceiveSerialNos
                        onTextEdited: content.model.setSerials(block.index, text)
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
            text: content.kind === AsnSheetModel.Receive ? S.asnActionReceive
                : content.kind === AsnSheetModel.Putaway ? S.asnActionPutaway : S.confirm
            onClicked: content.model.submit()
        }
    }
}
