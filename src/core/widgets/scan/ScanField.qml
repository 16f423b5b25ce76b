import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The input for warehouse codes: typed (or sent by a hardware scanner, which types and ends with
// Enter) and confirmed with Enter, or read with the camera. Enter submits the text as it is: the
// field neither trims nor clears it and keeps the focus, so code after code can be scanned; the
// page decides what to do with the text. A code read by the camera replaces the text and is
// submitted once, as if typed.
TextField {
    id: field

    property string label
    // The router that shows the scan page; the application's when not given.
    property AppRouter router: null

    signal submitted(string code)

    function openCamera() {
        const router = field.router ? field.router : App.router;
        if (!router)
            return;
        router.push("/scan").then(result => {
            if (!field)
                return;
            field.forceActiveFocus();
            if (typeof result !== "string" || result === "")
                return;
            field.text = result;
            field.submitted(result);
        });
    }

    placeholderText: field.label
    leftPadding: 44
    rightPadding: 48
    onAccepted: field.submitted(field.text)

    AppIcon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "qr_code_scanner"
        size: 22
        color: Theme.input.hintColor
    }

    ToolButton {
        objectName: "scanFieldCamera"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        // The field keeps the focus, so a hardware scanner goes on typing into it.
        focusPolicy: Qt.NoFocus
        icon.source: WidgetRules.icon("photo_camera")
        ToolTip.visible: hovered
        ToolTip.text: S.scanCameraScan
        onClicked: field.openCamera()
    }
}
