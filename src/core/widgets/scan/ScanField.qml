import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The input for warehouse codes: typed (or sent by a hardware scanner, which types and ends with
// Enter) and confirmed with Enter, or read with the camera. Enter submits the text as it is: the
// field does not trim it and keeps the focus, so code after code can be scanned; the page decides
// what to do with the text. After a submit the text is selected, so the next scan replaces the
// last code instead of being appended to it; so is it after a click into the field (a drag still
// selects what it covers) and when Tab reaches it. A code read by the camera replaces the text and is submitted once, as
// if typed.
TextField {
    id: field

    property string label
    // The router that shows the scan page; the application's when not given.
    property AppRouter router: null
    // Set where scanning is the page's job: the field is its page's home for keys. It takes the
    // focus when it shows and nothing else of the page holds it, and the window gives it back
    // after anything on the page ends (a dialog closed, the control that held the focus gone, the
    // page on top again), with the text selected.
    property bool focusOnShow: false
    // Whether the camera button is offered.
    property bool camera: true
    // The code last submitted, which `clearSubmitted` empties.
    property string submittedCode

    signal submitted(string code)

    // Empties the field after the page took the last code, unless the next scan is already being
    // typed over it.
    function clearSubmitted() {
        if (field.text === field.submittedCode)
            field.clear();
    }

    // Gives the field the focus, so the next scan goes into it; not on a page that is not on top,
    // nor from behind an open dialog or sheet, which keeps the keys across a resize.
    function takeFocus() {
        if (field.PageKeys.mayTakeKeys())
            field.forceActiveFocus();
    }

    function submit(code) {
        field.submittedCode = code;
        field.submitted(code);
        // The page may have emptied or replaced the text meanwhile.
        if (field.text === code)
            field.selectAll();
    }

    function openCamera() {
        const router = field.router ? field.router : App.router;
        if (!router)
            return;
        router.push("/scan").then(result => {
            if (!field)
                return;
            field.takeFocus();
            if (typeof result !== "string" || result === "")
                return;
            field.text = result;
            field.submit(result);
        });
    }

    PageKeys.home: field.focusOnShow
    // A scan goes into it, replacing its text.
    PageKeys.codes: true
    placeholderText: field.label
    leftPadding: 44
    rightPadding: field.camera ? 48 : Theme.input.contentPadding
    onAccepted: field.submit(field.text)
    // Once the click's own handling has placed the cursor (which drops any selection).
    onReleased: event => {
        if (event.button === Qt.LeftButton)
            clickSelect.restart();
    }
    Timer {
        id: clickSelect
        interval: 0
        onTriggered: {
            if (field.activeFocus && field.selectedText === "")
                field.selectAll();
        }
    }
    // A code the page puts into the field (a recent SKU or a row looked up, a reset) is selected
    // as a submitted one is, so the next scan replaces it; typed text is not.
    onTextChanged: pageText.restart()
    // Reached by Tab either way, it selects its code, as the platform's own fields do and as it is
    // when the page gives it the keys: the next code typed replaces the last one.
    onActiveFocusChanged: {
        if (field.activeFocus
                && (field.focusReason === Qt.TabFocusReason || field.focusReason === Qt.BacktabFocusReason))
            field.selectAll();
    }
    Connections {
        target: field
        function onTextEdited() {
            pageText.typed = field.text;
        }
    }
    Timer {
        id: pageText
        property string typed
        interval: 0
        onTriggered: {
            if (field.activeFocus && field.text !== pageText.typed)
                field.selectAll();
        }
    }
    onVisibleChanged: {
        if (field.focusOnShow && field.visible)
            showFocus.restart();
    }
    Component.onCompleted: {
        if (field.focusOnShow)
            showFocus.restart();
        // The camera button's page compiles in the background, so it opens without a stall.
        if (field.camera)
            CameraPageWarmUp.prepare();
    }

    // Once the page shown has settled.
    Timer {
        id: showFocus
        interval: 0
        onTriggered: field.PageKeys.offerKeys()
    }

    AppIcon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "qr_code_scanner"
        size: 22
        color: Theme.input.hintColor
    }

    ToolButton {
        objectName: "scanFieldCamera"
        visible: field.camera
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        // A click leaves the focus in the field, so a hardware scanner goes on typing into it;
        // Tab reaches the button, which Space opens.
        focusPolicy: Qt.TabFocus
        icon.source: WidgetRules.icon("photo_camera")
        ToolTip.visible: hovered
        ToolTip.text: S.scanCameraScan
        onClicked: field.openCamera()
    }
}
