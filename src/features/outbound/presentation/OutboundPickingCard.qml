pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The working picking: number and state, consignee, the verify field, the move rows (a row of the
// highlighted product code is tinted) and the buttons for the next steps. Which buttons show and
// work is the controller's decision; the buttons that open a sheet or flow ask for it with
// `flowRequested`.
OrvaneCard {
    id: card

    property OutboundPageController controller
    // The router that shows the verify field's camera page.
    property AppRouter router: null

    readonly property var buttons: card.controller ? card.controller.buttons : ({})

    signal flowRequested(string key)
    signal cancelRequested
    // A button started its action; the page gives the focus back to its scan field, since the
    // button may be disabled while the action runs.
    signal actionStarted

    function shown(name: string): bool {
        const rule = card.buttons[name];
        return rule !== undefined && rule.shown === true;
    }
    function enabledRule(name: string): bool {
        const rule = card.buttons[name];
        return rule !== undefined && rule.enabled === true;
    }
    function runningRule(name: string): bool {
        const rule = card.buttons[name];
        return rule !== undefined && rule.running === true;
    }

    ColumnLayout {
        width: parent.width
        spacing: 10

        // The number and, at the right, the state chip.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(number.implicitHeight, stateChip.implicitHeight)
            Text {
                id: number
                objectName: "outboundCardNumber"
                width: parent.width - stateChip.width - 8
                text: card.controller ? card.controller.workingNumber : ""
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.colorScheme.onSurface
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            OutboundStateChip {
                id: stateChip
                objectName: "outboundCardState"
                anchors.right: parent.right
                width: implicitWidth
                height: implicitHeight
                text: card.controller ? card.controller.stateText(card.controller.workingState) : ""
                tone: card.controller ? card.controller.stateColour(card.controller.workingState) : "grey"
            }
        }

        Text {
            Layout.fillWidth: true
            text: S.outboundConsignee + ": " + (card.controller ? card.controller.workingConsignee : "")
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: Theme.semantic.textSecondary
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }

        Divider {
            Layout.fillWidth: true
        }

        ScanField {
            id: verifyField
            objectName: "outboundVerifyField"
            Layout.fillWidth: true
            label: S.outboundVerifySku
            router: card.router
            onSubmitted: code => {
                card.controller.verify(code);
                verifyField.text = "";
            }
        }

        Repeater {
            model: card.controller ? card.controller.moves : null
            delegate: Rectangle {
                id: moveRow

                required property string productCode
                required property string quantityText
                required property bool tinted

                objectName: "outboundMoveRow"
                Layout.fillWidth: true
                implicitHeight: 36
                radius: 6
                color: moveRow.tinted ? Qt.rgba(0.129, 0.588, 0.953, 0.12) : "transparent"

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8
                    ProductLabel {
                        Layout.fillWidth: true
                        code: moveRow.productCode
                        color: Theme.colorScheme.onSurface
                    }
                    Text {
                        text: moveRow.quantityText
                        textFormat: Text.PlainText
                        color: Theme.colorScheme.onSurface
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    }
                }
            }
        }

        // The buttons in their rows, sharing a row's width; a row whose buttons are all hidden
        // takes no room.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("confirm") || card.shown("validate")
            OutboundButton {
                objectName: "outboundConfirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "tonal"
                text: S.outboundConfirm
                visible: card.shown("confirm")
                enabled: card.enabledRule("confirm")
                running: card.runningRule("confirm")
                onClicked: {
                    card.controller.act("confirm");
                    card.actionStarted();
                }
            }
            OutboundButton {
                objectName: "outboundValidateButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "filled"
                text: S.outboundValidate
                visible: card.shown("validate")
                enabled: card.enabledRule("validate")
                running: card.runningRule("validate")
                onClicked: {
                    card.controller.act("validate");
                    card.actionStarted();
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("pick") || card.shown("check")
            OutboundButton {
                objectName: "outboundPickButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "tonal"
                text: S.outboundPick
                visible: card.shown("pick")
                enabled: card.enabledRule("pick")
                running: card.runningRule("pick")
                onClicked: {
                    card.controller.act("pick");
                    card.actionStarted();
                }
            }
            OutboundButton {
                objectName: "outboundCheckButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "tonal"
                text: S.outboundCheck
                visible: card.shown("check")
                enabled: card.enabledRule("check")
                running: card.runningRule("check")
                onClicked: card.flowRequested("outboundCheck")
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("pack") || card.shown("photo")
            OutboundButton {
                objectName: "outboundPackButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "outlined"
                iconName: "inventory_2"
                text: S.outboundPack
                visible: card.shown("pack")
                enabled: card.enabledRule("pack")
                running: card.runningRule("pack")
                onClicked: card.flowRequested("outboundPack")
            }
            OutboundButton {
                objectName: "outboundPhotoButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "outlined"
                iconName: "photo_camera"
                text: S.outboundPhoto
                visible: card.shown("photo")
                enabled: card.enabledRule("photo")
                onClicked: card.flowRequested("outboundPhoto")
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("cartonPhotos")
            OutboundButton {
                objectName: "outboundCartonPhotosButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "outlined"
                iconName: "photo_camera"
                text: S.outboundCartonPhotos
                visible: card.shown("cartonPhotos")
                enabled: card.enabledRule("cartonPhotos")
                onClicked: card.flowRequested("outboundCartonPhotos")
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("captureSn")
            OutboundButton {
                objectName: "outboundCaptureSnButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "outlined"
                iconName: "qr_code_scanner"
                text: S.outboundCaptureSn
                visible: card.shown("captureSn")
                enabled: card.enabledRule("captureSn")
                onClicked: card.flowRequested("outboundCaptureSn")
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown("viewPhotos") || card.shown("cancel")
            OutboundButton {
                objectName: "outboundViewPhotosButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "text"
                iconName: "visibility"
                text: S.outboundViewPhotos
                visible: card.shown("viewPhotos")
                enabled: card.enabledRule("viewPhotos")
                onClicked: card.flowRequested("outboundViewPhotos")
            }
            OutboundButton {
                objectName: "outboundCancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: "text"
                iconName: "block"
                accent: Theme.semantic.semanticError
                text: S.cancel
                visible: card.shown("cancel")
                enabled: card.enabledRule("cancel")
                running: card.runningRule("cancel")
                onClicked: card.cancelRequested()
            }
        }
    }
}
