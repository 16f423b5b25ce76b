import QtQuick
import QtQuick.Controls
import Tarvolt

// The main window. It stays hidden until start-up has ended; then the host shows it with the
// router's first page ready. The snack bars are the window's: they show over every page, those
// pushed above the shell included, and over its dialogs and sheets too.
ApplicationWindow {
    id: window

    property AppRouter router: null
    property SnackBarQueue snackBars: null
    property ModalRequests modals: null

    // Back closes the topmost thing shown, and only it: an open list or menu, then a page opened
    // over a dialog or sheet (which makes way for it, so the page is what shows), then the
    // dialog or sheet, whoever opened it, then the page.
    function back() {
        if (ModalPopups.closeTopmost(window.Overlay.overlay))
            return true;
        return window.router !== null && window.router.maybePop();
    }

    x: 10
    y: 10
    width: 1280
    height: 720
    visible: false
    title: S.appName
    color: Theme.scaffoldBackgroundColor
    // The control that takes the focus is scrolled into sight, so Tab never leads the user blind.
    onActiveFocusItemChanged: FocusReveal.reveal(window.activeFocusItem)

    Item {
        objectName: "pages"
        anchors.fill: parent
        focus: true
        // The platform's back: Esc, Alt+Left and the Back key pop the topmost pushed page. The
        // keys come here only when the focused control has not used them (a list, menu or
        // dialog that holds the keys closes on Esc first).
        Keys.onPressed: event => {
            const modifiers = event.modifiers & ~Qt.KeypadModifier;
            const isBack = (event.key === Qt.Key_Escape && modifiers === Qt.NoModifier)
                           || (event.key === Qt.Key_Left && modifiers === Qt.AltModifier)
                           || event.key === Qt.Key_Back;
            if (isBack)
                event.accepted = window.back();
        }

        RouterStackView {
            anchors.fill: parent
            focus: true
            stack: window.router ? window.router.rootStack : null
        }
    }

    // The mouse's back button, wherever the pointer is; every other button passes through.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: window.back()
    }

    // The one place that shows the pages' messages: whatever holder a page has raises them
    // (StateHolder::messageRaised), its entry passes them to the router.
    Connections {
        target: window.router
        function onMessageRaised(text: string, kind: int, toast: bool) {
            if (window.snackBars)
                window.snackBars.showRaised(text, kind, toast);
        }
    }

    // Tab goes through a list's rows in their order, also those the list has not made yet.
    // It stands before PageKeys, so it gets its window, and installs its key filter there,
    // first; Qt asks the filter installed last first, so the window's keys reach PageKeys (and
    // a scan ended by Tab is known) before this one takes a Tab.
    ListTabOrder {
        window: window
    }

    // Where the keys go: only the page on top holds them, and its home field takes them back
    // whenever anything on it ends. A scan that meets a question, list or menu answers nothing,
    // and the worker is told.
    PageKeys {
        window: window
        onScanNotUsed: message => {
            if (window.snackBars)
                window.snackBars.showMessage(message, SnackBarQueue.Warning);
        }
    }

    ModalHost {
        id: modalHost
        modals: window.modals
    }

    // In the window's overlay, above the dialogs and sheets (which lie there too): a message sent
    // while one is open can be read over it.
    LiveSnackBar {
        parent: window.Overlay.overlay
        queue: window.snackBars
        sheetButtonsHeight: modalHost.sheetButtonsHeight
    }
}
