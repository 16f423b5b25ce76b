import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// Draws the window's modal requests one at a time: a question as a dialog with its two buttons,
// a sheet as an AppSheet holding the request's content. Whatever closes it answers the request:
// the chosen button (Esc is "cancel"), the sheet's value, or no answer when it was dismissed.
// A question opens with the keys on its cancelling button (the window's PageKeys decides it for
// every question), so an Enter meant for something else never confirms it.
Item {
    id: host

    property ModalRequests modals: null
    readonly property ModalRequest request: modals ? modals.current : null
    property var shown: null
    // While a sheet shows, the height at the bottom of the window that its button row takes: the
    // snack bars rise above it, so they never cover Cancel or Confirm.
    readonly property real sheetButtonsHeight: {
        const sheet = host.shown as AppSheet;
        return sheet && sheet.visible && !sheet.makingWay ? sheet.buttonRowHeight : 0;
    }

    anchors.fill: parent

    onRequestChanged: host.show()

    function show() {
        const request = host.request;
        if (!request || host.shown)
            return;
        const popup = request.kind === ModalRequest.Confirm
                ? confirmComponent.createObject(host, { request: request })
                : host.makeSheet(request);
        if (!popup) {
            request.dismiss();
            return;
        }
        host.shown = popup;
        popup.ended.connect((answered, result) => host.ended(popup, answered, result));
        popup.open();
    }

    function makeSheet(request) {
        const component = request.contentComponent ? request.contentComponent
                                                   : Qt.createComponent(request.contentSource);
        if (component.status !== Component.Ready) {
            console.error("sheet content could not be built:", component.errorString());
            return null;
        }
        const sheet = sheetComponent.createObject(host, { request: request, title: request.title });
        const content = component.createObject(sheet.contentItem);
        if (!content) {
            sheet.destroy();
            return null;
        }
        if ("model" in content)
            content.model = request.model;
        if ("sheet" in content)
            content.sheet = sheet;
        // Content that may need the whole window's height says so itself.
        if ("scrollControlled" in content)
            sheet.scrollControlled = content.scrollControlled;
        const extra = request.properties;
        for (const key in extra) {
            if (key in content)
                content[key] = extra[key];
        }
        sheet.content = content;
        return sheet;
    }

    function ended(popup, answered, result) {
        const request = popup.request;
        host.shown = null;
        popup.destroy();
        if (answered)
            request.finish(result);
        else
            request.dismiss();
    }

    Component {
        id: sheetComponent
        AppSheet {
            objectName: "appSheet"
            property ModalRequest request
        }
    }

    Component {
        id: confirmComponent
        Dialog {
            id: dialog
            objectName: "confirmDialog"
            property ModalRequest request
            property bool answered: false
            property bool answer: false

            signal ended(bool answered, var result)

            preferredWidth: 400
            closesOnPressOutside: false
            title: request ? request.title : ""

            function choose(value) {
                dialog.answered = true;
                dialog.answer = value;
                dialog.close();
            }

            Label {
                width: parent ? parent.width : 0
                text: dialog.request ? dialog.request.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }

            footer: DialogButtonBox {
                alignment: Qt.AlignRight
                Button {
                    objectName: "confirmCancel"
                    flat: true
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                    text: dialog.request ? dialog.request.cancelText : ""
                    onClicked: dialog.choose(false)
                }
                Button {
                    objectName: "confirmAccept"
                    highlighted: true
                    text: dialog.request ? dialog.request.confirmText : ""
                    onClicked: dialog.choose(true)
                }
            }

            onClosed: dialog.ended(true, dialog.answered && dialog.answer)
        }
    }
}
