import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// Stock in or issue for one consumable: quantity, reason and an optional reference. OK checks
// the fields (the form says what is wrong under the reason) and hands the valid form over with
// `submitted`; Cancel, Esc or a click outside close it without anything.
Dialog {
    id: dialog

    property string summary
    readonly property ConsumableAdjustForm form: adjustForm

    signal submitted(ConsumableAdjustForm form)

    function openFor(idText: string, stockIn: bool, summary: string) {
        adjustForm.reset(idText, stockIn);
        dialog.summary = summary;
        // The window gives the dialog's first input the focus; the quantity it suggests is
        // selected, so the first digit typed replaces it.
        quantityField.selectAll();
        dialog.open();
    }

    function confirm() {
        if (!adjustForm.submit())
            return;
        dialog.close();
        dialog.submitted(adjustForm);
    }

    title: adjustForm.stockIn ? S.consumableStockIn : S.consumableIssue

    ConsumableAdjustForm {
        id: adjustForm
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: dialog.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.textSecondary
        }
        TextField {
            id: quantityField
            objectName: "adjustQuantity"
            Layout.fillWidth: true
            placeholderText: S.consumableQuantity
            inputMethodHints: Qt.ImhDigitsOnly
            text: adjustForm.quantityText
            onTextEdited: adjustForm.quantityText = text
            onAccepted: dialog.confirm()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            TextField {
                objectName: "adjustReason"
                Layout.fillWidth: true
                placeholderText: S.consumableReason
                hasError: adjustForm.errorKey !== ""
                text: adjustForm.reason
                onTextEdited: adjustForm.reason = text
                onAccepted: dialog.confirm()
            }
            Label {
                objectName: "adjustError"
                Layout.fillWidth: true
                leftPadding: 12
                visible: adjustForm.errorKey !== ""
                text: adjustForm.errorKey !== "" ? S.fmt.byKey(adjustForm.errorKey, adjustForm.errorArgs) : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.colorScheme.error
                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            }
        }
        TextField {
            objectName: "adjustReference"
            Layout.fillWidth: true
            placeholderText: S.consumableReference
            text: adjustForm.reference
            onTextEdited: adjustForm.reference = text
            onAccepted: dialog.confirm()
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "adjustCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.commonCancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "adjustOk"
            highlighted: true
            text: S.commonOk
            onClicked: dialog.confirm()
        }
    }
}
