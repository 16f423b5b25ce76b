import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// Asks for the comment of an approve or reject: one field and the cancel and confirm buttons.
// The title names the request the decision is for. Confirm closes the dialog and hands over that
// request, the decision and the typed text.
Dialog {
    id: dialog

    property string idText
    // The request's reference, shown in the title (none: the decision alone).
    property string number
    property bool approving: true

    signal confirmed(string idText, bool approving, string comment)

    function confirm() {
        const comment = field.text;
        dialog.close();
        dialog.confirmed(dialog.idText, dialog.approving, comment);
    }

    function ask(requestId, requestNumber, approve) {
        dialog.idText = requestId;
        dialog.number = requestNumber;
        dialog.approving = approve;
        field.text = "";
        dialog.open();
    }

    preferredWidth: 400
    closesOnPressOutside: false
    title: dialog.number === "" ? (dialog.approving ? S.approvalApprove : S.approvalReject)
           : dialog.approving ? S.fmt.approvalApproveTitle(dialog.number)
                              : S.fmt.approvalRejectTitle(dialog.number)

    TextField {
        id: field
        objectName: "approvalCommentField"
        width: parent ? parent.width : 0
        placeholderText: S.approvalComment
        onAccepted: dialog.confirm()
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "approvalCommentCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "approvalCommentConfirm"
            highlighted: true
            text: S.confirm
            onClicked: dialog.confirm()
        }
    }
}
