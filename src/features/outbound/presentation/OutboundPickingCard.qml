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

    readonly property var buttons: card.controller ? card.controller.buttons : []

    signal flowRequested(int action)
    signal cancelRequested

    function shown(action: int): bool {
        const rule = card.buttons[action];
        return rule !== undefined && rule.shown === true;
    }
    function enabledRule(action: int): bool {
        const rule = card.buttons[action];
        return rule !== undefined && rule.enabled === true;
    }
    function runningRule(action: int): bool {
        const rule = card.buttons[action];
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
                color: card.controller ? card.controller.stateColour(card.controller.workingState)
                                       : StatusPalette.color(StatusPalette.Grey)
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

        // The picking's actions that wait in the offline queue.
        Text {
            objectName: "outboundCardWaiting"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.controller ? card.controller.workingWaiting : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.semanticWarning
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
                color: moveRow.tinted ? Qt.alpha(StatusPalette.color(StatusPalette.Blue), 0.12) : "transparent"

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
            visible: card.shown(OutboundPageController.Confirm) || card.shown(OutboundPageController.Validate)
            OutboundButton {
                objectName: "outboundConfirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Tonal
                text: S.outboundConfirm
                visible: card.shown(OutboundPageController.Confirm)
                enabled: card.enabledRule(OutboundPageController.Confirm)
                running: card.runningRule(OutboundPageController.Confirm)
                onClicked: card.controller.act(OutboundPageController.Confirm)
            }
            OutboundButton {
                objectName: "outboundValidateButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Filled
                text: S.outboundValidate
                visible: card.shown(OutboundPageController.Validate)
                enabled: card.enabledRule(OutboundPageController.Validate)
                running: card.runningRule(OutboundPageController.Validate)
                onClicked: card.controller.act(OutboundPageController.Validate)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown(OutboundPageController.Pick) || card.shown(OutboundPageController.Check)
            OutboundButton {
                objectName: "outboundPickButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Tonal
                text: S.outboundPick
                visible: card.shown(OutboundPageController.Pick)
                enabled: card.enabledRule(OutboundPageController.Pick)
                running: card.runningRule(OutboundPageController.Pick)
                onClicked: card.controller.act(OutboundPageController.Pick)
            }
            OutboundButton {
                objectName: "outboundCheckButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Tonal
                text: S.outboundCheck
                visible: card.shown(OutboundPageController.Check)
                enabled: card.enabledRule(OutboundPageController.Check)
                running: card.runningRule(OutboundPageController.Check)
                onClicked: card.flowRequested(OutboundPageController.Check)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown(OutboundPageController.Pack) || card.shown(OutboundPageController.Photo)
            OutboundButton {
                objectName: "outboundPackButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Outlined
                iconName: "inventory_2"
                text: S.outboundPack
                visible: card.shown(OutboundPageController.Pack)
                enabled: card.enabledRule(OutboundPageController.Pack)
                running: card.runningRule(OutboundPageController.Pack)
                onClicked: card.flowRequested(OutboundPageController.Pack)
            }
            OutboundButton {
                objectName: "outboundPhotoButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Outlined
                iconName: "photo_camera"
                text: S.outboundPhoto
                visible: card.shown(OutboundPageController.Photo)
                enabled: card.enabledRule(OutboundPageController.Photo)
                onClicked: card.flowRequested(OutboundPageController.Photo)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown(OutboundPageController.CartonPhotos)
            OutboundButton {
                objectName: "outboundCartonPhotosButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Outlined
                iconName: "photo_camera"
                text: S.outboundCartonPhotos
                visible: card.shown(OutboundPageController.CartonPhotos)
                enabled: card.enabledRule(OutboundPageController.CartonPhotos)
                onClicked: card.flowRequested(OutboundPageController.CartonPhotos)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown(OutboundPageController.CaptureSn)
            OutboundButton {
                objectName: "outboundCaptureSnButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Outlined
                iconName: "qr_code_scanner"
                text: S.outboundCaptureSn
                visible: card.shown(OutboundPageController.CaptureSn)
                enabled: card.enabledRule(OutboundPageController.CaptureSn)
                onClicked: card.flowRequested(OutboundPageController.CaptureSn)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: card.shown(OutboundPageController.ViewPhotos) || card.shown(OutboundPageController.Cancel)
            OutboundButton {
                objectName: "outboundViewPhotosButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Text
                iconName: "visibility"
                text: S.outboundViewPhotos
                visible: card.shown(OutboundPageController.ViewPhotos)
                enabled: card.enabledRule(OutboundPageController.ViewPhotos)
                onClicked: card.flowRequested(OutboundPageController.ViewPhotos)
            }
            OutboundButton {
                objectName: "outboundCancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                kind: OutboundButton.Text
                iconName: "block"
                accent: Theme.semantic.semanticError
                text: S.cancel
                visible: card.shown(OutboundPageController.Cancel)
                enabled: card.enabledRule(OutboundPageController.Cancel)
                running: card.runningRule(OutboundPageController.Cancel)
                onClicked: card.cancelRequested()
            }
        }
    }
}
