import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The stocktake of the stock looked up when it opened (a later look-up does not change it): a
// signed difference (positive a gain, negative a loss), empty each time. Confirm checks it (the
// page says why it is refused, and the dialog stays) and is off while a posting runs; Enter in
// the field confirms.
Dialog {
    id: dialog

    property WmsPageController controller

    signal done

    function openIfPossible() {
        if (!dialog.controller || !dialog.controller.openStocktake())
            return;
        diffField.text = "";
        dialog.open();
    }

    function confirm() {
        if (!dialog.controller)
            return;
        if (dialog.controller.confirmStocktake(diffField.text))
            dialog.close();
    }

    objectName: "stocktakeDialog"
    title: S.stocktakeAction
    onClosed: {
        if (dialog.controller)
            dialog.controller.dialogClosed();
        dialog.done();
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8

        Label {
            objectName: "stocktakeDialogSku"
            Layout.fillWidth: true
            text: S.skuLabel + ": " + (dialog.controller ? dialog.controller.dialogProductCode : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: Font.DemiBold
        }
        // A stocktake of this stock already waits to be sent: said before another is made.
        Label {
            objectName: "stocktakeDialogWaiting"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.controller ? dialog.controller.dialogWaiting : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.semanticWarning
        }
        TextField {
            id: diffField
            objectName: "stocktakeDialogDiff"
            Layout.fillWidth: true
            Layout.topMargin: 4
            placeholderText: S.stocktakeDiffLabel
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: dialog.confirm()
        }
        Label {
            Layout.fillWidth: true
            text: S.stocktakeDiffHint
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.semantic.textSecondary
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "stocktakeDialogCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "stocktakeDialogConfirm"
            highlighted: true
            enabled: dialog.controller !== null && !dialog.controller.submitting
            text: S.confirm
            onClicked: dialog.confirm()
        }
    }
}
