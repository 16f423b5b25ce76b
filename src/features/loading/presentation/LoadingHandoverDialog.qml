import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Hands the list over: the receiver (required; a blank one keeps the dialog open with a hint
// under the field until it closes) and a remark. OK hands the texts to the page's controller.
Dialog {
    id: dialog

    property LoadingDetailController controller: null
    property bool blankReceiver: false

    function openEmpty() {
        receiverField.text = "";
        remarkField.text = "";
        dialog.blankReceiver = false;
        dialog.open();
    }

    function confirm() {
        if (!dialog.controller)
            return;
        if (!dialog.controller.handover(receiverField.text, remarkField.text)) {
            dialog.blankReceiver = true;
            return;
        }
        dialog.close();
    }

    title: S.loadingHandover

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            TextField {
                id: receiverField
                objectName: "handoverReceiver"
                Layout.fillWidth: true
                placeholderText: S.loadingHandoverTo
                hasError: dialog.blankReceiver
                onAccepted: dialog.confirm()
            }
            Label {
                objectName: "handoverError"
                Layout.fillWidth: true
                leftPadding: 12
                visible: dialog.blankReceiver
                text: S.loadingHandoverToHint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.colorScheme.error
                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            }
        }
        TextField {
            id: remarkField
            objectName: "handoverRemark"
            Layout.fillWidth: true
            placeholderText: S.loadingRemark
            onAccepted: dialog.confirm()
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "handoverCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.commonCancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "handoverOk"
            highlighted: true
            text: S.commonOk
            onClicked: dialog.confirm()
        }
    }
}
