import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The transfer of the stock looked up when it opened (a later look-up does not change it) to
// another warehouse (the first one chosen) with a whole quantity above 0, empty each time. Confirm checks the quantity (the page says why it is
// refused, and the dialog stays) and is off while a posting runs; Enter in the field confirms.
Dialog {
    id: dialog

    property WmsPageController controller
    // The destination chosen, an index into the controller's destination labels.
    property int destinationIndex: 0

    signal done

    function openIfPossible() {
        if (!dialog.controller || !dialog.controller.openTransfer())
            return;
        dialog.destinationIndex = 0;
        quantityField.text = "";
        dialog.open();
    }

    function confirm() {
        if (!dialog.controller)
            return;
        if (dialog.controller.confirmTransfer(quantityField.text, dialog.destinationIndex))
            dialog.close();
    }

    objectName: "transferDialog"
    title: S.transferAction
    onClosed: {
        if (dialog.controller)
            dialog.controller.dialogClosed();
        dialog.done();
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: S.skuLabel + ": " + (dialog.controller ? dialog.controller.dialogProductCode : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
        }
        HeldChoiceBox {
            objectName: "transferDialogDestination"
            Layout.fillWidth: true
            label: S.transferToWarehouse
            model: dialog.controller ? dialog.controller.dialogDestinationLabels : []
            chosen: dialog.destinationIndex
            onActivated: index => dialog.destinationIndex = index
        }
        TextField {
            id: quantityField
            objectName: "transferDialogQuantity"
            Layout.fillWidth: true
            Layout.topMargin: 4
            placeholderText: S.quantityLabel
            inputMethodHints: Qt.ImhDigitsOnly
            onAccepted: dialog.confirm()
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "transferDialogCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "transferDialogConfirm"
            highlighted: true
            enabled: dialog.controller !== null && !dialog.controller.submitting
            text: S.confirm
            onClicked: dialog.confirm()
        }
    }
}
