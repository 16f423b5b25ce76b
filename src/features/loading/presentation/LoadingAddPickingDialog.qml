pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Scans further pickings for the list shown; OK (once one is accepted and no look-up runs)
// adds them. Each opening starts with nothing scanned.
Dialog {
    id: dialog

    property LoadingDetailController controller: null
    property LoadingScanBasket form: null

    function openNew() {
        if (!dialog.controller)
            return;
        dialog.form = dialog.controller.newAddForm();
        scanField.text = "";
        dialog.open();
    }

    title: S.loadingAddLines
    onClosed: {
        if (dialog.controller && dialog.form)
            dialog.controller.releaseAddForm(dialog.form);
        dialog.form = null;
    }

    Connections {
        target: dialog.form
        function onAccepted() {
            scanField.clearSubmitted();
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8

        ScanField {
            id: scanField
            objectName: "addPickingScan"
            Layout.fillWidth: true
            label: S.loadingScanPicking
            focusOnShow: true
            onSubmitted: code => {
                if (dialog.form)
                    dialog.form.scan(code);
            }
        }
        Text {
            visible: !dialog.form || dialog.form.count === 0
            text: S.loadingLineEmpty
            textFormat: Text.PlainText
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary
        }
        Repeater {
            model: dialog.form ? dialog.form.rows : null
            delegate: LoadingPickingRow {
                required property int index
                required title
                objectName: "addPickingRow"
                Layout.fillWidth: true
                buttonIcon: "close"
                buttonTip: S.commonCancel
                buttonEnabled: dialog.form !== null && dialog.form.editable
                onButtonClicked: dialog.form.remove(index)
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "addPickingCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.commonCancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "addPickingOk"
            highlighted: true
            enabled: dialog.form !== null && dialog.form.canConfirm
            text: S.commonOk
            onClicked: {
                dialog.controller.addLines(dialog.form);
                dialog.close();
            }
        }
    }
}
