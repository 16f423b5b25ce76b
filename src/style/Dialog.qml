import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A dialog: corner radius 16, a 16/600 title and 14 content, on a dimmed window. It is modal
// and centred over the whole window, `preferredWidth` wide and 24 from either edge on a narrow
// one; Esc closes it, and so does a press outside while `closesOnPressOutside`. While
// `makingWay` (the window sets it while a page opened from the dialog is on top: pages lie below
// the window's overlay), it steps aside: hidden, input passes through to the page and nothing
// closes it; it comes back with its focus when the page leaves.
T.Dialog {
    id: control

    property real preferredWidth: 420
    property bool closesOnPressOutside: true
    property bool makingWay: false

    onMakingWayChanged: {
        if (!control.makingWay && control.opened)
            control.forceActiveFocus();
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(control.preferredWidth, parent ? parent.width - 48 : control.preferredWidth)
    modal: !control.makingWay
    dim: !control.makingWay
    enabled: !control.makingWay
    opacity: control.makingWay ? 0 : 1
    focus: !control.makingWay
    closePolicy: control.makingWay ? T.Popup.NoAutoClose
                 : control.closesOnPressOutside ? T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
                                                : T.Popup.CloseOnEscape

    // Each opening starts with none of its controls focused, whatever had the focus when it
    // closed last: the window then gives the focus to its first input, so a dialog opened again
    // never starts on its confirm button.
    onAboutToShow: control.forgetFocus(control.contentItem ? control.contentItem.parent : null)
    function forgetFocus(item: Item) {
        if (!item)
            return;
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.focus)
                child.focus = false;
            control.forgetFocus(child);
        }
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: 24
    topPadding: 16
    font.pixelSize: Theme.dialog.contentSize

    background: Rectangle {
        color: Theme.dialog.backgroundColor
        radius: Theme.dialog.radius
    }

    header: Label {
        text: control.title
        visible: control.title !== ""
        // A long title (a picking's number in it, on a narrow window) takes a second line.
        wrapMode: Label.Wrap
        maximumLineCount: 3
        elide: Label.ElideRight
        textFormat: Text.PlainText
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        font.pixelSize: Theme.dialog.titleSize
        font.weight: Theme.dialog.titleWeight
        color: Theme.dialog.titleColor
    }

    footer: DialogButtonBox {
        visible: count > 0
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
    }
    T.Overlay.modeless: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.2)
    }
}
