import QtQuick
import Tarvolt

// The serial-number field over the page's state: typing and scanning go into the controller's
// number (shared by both layouts, so the text survives a resize), Enter and a camera code look
// it up. Scanning is the page's job, so the field shown takes the focus.
ScanField {
    id: field

    property SerialPageController controller

    function sync() {
        if (field.controller && field.text !== field.controller.number)
            field.text = field.controller.number;
    }

    label: S.serialNumber
    focusOnShow: true
    onTextEdited: field.controller.number = field.text
    onSubmitted: code => {
        field.controller.number = code;
        field.controller.lookUp();
    }
    Component.onCompleted: field.sync()

    Connections {
        target: field.controller
        function onStateChanged() {
            field.sync();
        }
    }
}
