import QtQuick
import Tarvolt

// The picking-number field over the page's state: what is typed goes into the controller's scan
// text (shared by both layouts, so it survives a resize); Enter or a camera code looks it up, and
// the controller empties the field. The field keeps the focus for the next scan.
ScanField {
    id: field

    property OutboundPageController controller

    function sync() {
        if (field.controller && field.text !== field.controller.scanText)
            field.text = field.controller.scanText;
    }

    label: S.outboundScanHint
    focusOnShow: true
    onTextEdited: {
        if (field.controller)
            field.controller.scanText = field.text;
    }
    onSubmitted: code => {
        if (!field.controller)
            return;
        field.controller.scanText = code;
        field.controller.submitScan();
    }
    onControllerChanged: field.sync()
    Component.onCompleted: field.sync()

    Connections {
        target: field.controller
        function onStateChanged() {
            field.sync();
        }
    }
}
