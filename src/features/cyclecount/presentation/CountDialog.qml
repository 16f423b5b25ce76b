import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The count of one pending task (narrow layout): its SKU and location, the book quantity or, for
// a blind task, the blind tag, then the counted quantity (focused) and an optional remark, both
// empty each time. Confirm checks the quantity (the page says why it is refused, and the dialog
// stays) and is off while a count is being submitted; Enter in a field confirms.
Dialog {
    id: dialog

    property CycleCountPageController controller

    function openFor(row: int) {
        if (!dialog.controller || !dialog.controller.openDialog(row))
            return;
        countedField.text = "";
        remarkField.text = "";
        dialog.open();
    }

    function confirm() {
        if (!dialog.controller)
            return;
        if (dialog.controller.submitDialog(countedField.text, remarkField.text))
            dialog.close();
    }

    objectName: "countDialog"
    title: S.countSubmit

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8

        Label {
            objectName: "countDialogSku"
            Layout.fillWidth: true
            text: dialog.controller ? dialog.controller.dialogSku : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
        }
        Label {
            Layout.fillWidth: true
            text: dialog.controller ? dialog.controller.dialogLocation : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.semantic.textSecondary
        }
        Label {
            objectName: "countDialogBook"
            Layout.fillWidth: true
            text: dialog.controller ? dialog.controller.dialogBookLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: dialog.controller && dialog.controller.dialogBlind ? 12 : 14
            color: dialog.controller && dialog.controller.dialogBlind ? StatusPalette.color(StatusPalette.Blue)
                                                                      : Theme.colorScheme.onSurface
        }
        TextField {
            id: countedField
            objectName: "countDialogQty"
            Layout.fillWidth: true
            Layout.topMargin: 4
            placeholderText: S.countCountedQty
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: dialog.confirm()
        }
        TextField {
            id: remarkField
            objectName: "countDialogRemark"
            Layout.fillWidth: true
            placeholderText: S.countRemark
            onAccepted: dialog.confirm()
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "countDialogCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "countDialogConfirm"
            highlighted: true
            enabled: dialog.controller && !dialog.controller.busy
            text: S.confirm
            onClicked: dialog.confirm()
        }
    }
}
