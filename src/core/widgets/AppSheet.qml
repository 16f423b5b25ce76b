import QtQuick
import QtQuick.Controls
import Tarvolt

// A modal bottom sheet over the window: at most 640 wide and centred, top corners rounded 16, a
// drag handle, the centred title, then the content. It is as tall as its content needs, at most
// 9/16 of the window unless `scrollControlled`. It closes with `finish(value)`; a tap outside,
// Esc or a drag down dismisses it (no value). While `makingWay` (the window sets it while a page
// opened from the sheet is on top: a page lies below the window's overlay), it steps aside:
// hidden, input passes through to the page and nothing dismisses it. While `holding` (its content is submitting), nothing dismisses it either.
Popup {
    id: sheet

    property string title
    property bool scrollControlled: false
    // The content item; the sheet places it below the title.
    property Item content: null
    // How far the sheet is pulled down (entering, or dragged by the user).
    property real slide: 0
    property bool finished: false
    property var result: null
    property bool makingWay: false
    property bool holding: false
    // The height of the button row at the sheet's bottom (a 48 button, 16 above, 24 below),
    // which the window's snack bars keep clear.
    property real buttonRowHeight: 88

    signal ended(bool answered, var result)

    function finish(value) {
        if (sheet.finished)
            return;
        sheet.finished = true;
        sheet.result = value;
        sheet.close();
    }

    onContentChanged: {
        if (content) {
            content.parent = contentSlot;
            content.width = Qt.binding(() => contentSlot.width);
            content.height = Qt.binding(() => contentSlot.height);
        }
    }
    onClosed: sheet.ended(sheet.finished, sheet.result)
    // The window gives a sheet's first input the focus as it opens; a sheet with no input (a
    // notification's text and its button) gives it to its first control, so the keys start in
    // the sheet and not on nothing.
    onOpened: {
        for (let up = contentSlot.Window.activeFocusItem; up; up = up.parent) {
            if (up === contentSlot)
                return;
        }
        // Its content's, not its header's: the keys start where the sheet's work is.
        const first = PageKeys.firstControl(contentSlot);
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }

    onMakingWayChanged: {
        if (!makingWay && opened)
            sheet.forceActiveFocus();
    }

    parent: Overlay.overlay
    focus: !makingWay
    modal: !makingWay
    dim: !makingWay
    enabled: !makingWay
    opacity: makingWay ? 0 : 1
    closePolicy: makingWay || holding ? Popup.NoAutoClose
                                      : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(Theme.bottomSheet.maxWidth > 0 ? Theme.bottomSheet.maxWidth : 640, 640,
                    parent ? parent.width : 640)
    height: Math.min(implicitHeight, sheet.scrollControlled ? (parent ? parent.height : 0)
                                                            : (parent ? parent.height * 9 / 16 : 0))
    x: parent ? (parent.width - width) / 2 : 0
    // Making way, it waits below the window's bottom edge.
    y: parent ? parent.height - height + slide + (makingWay ? height : 0) : 0

    implicitHeight: headerBlock.height + (content ? content.implicitHeight : 0)

    enter: Transition {
        NumberAnimation { property: "slide"; from: sheet.implicitHeight; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "slide"; to: sheet.height; duration: 150; easing.type: Easing.InCubic }
    }

    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            // Square at the bottom: the rounding reaches below the window's edge.
            height: parent.height + 16
            radius: 16
            color: Theme.bottomSheet.backgroundColor
        }
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    Column {
        id: column
        anchors.fill: parent

        // The drag handle; dragging it (or the title) down far enough dismisses the sheet.
        Item {
            id: headerBlock
            width: parent.width
            height: handleArea.height + title.height
            Item {
                id: handleArea
                width: parent.width
                height: 4 + 2 * 16
                Rectangle {
                    objectName: "sheetDragHandle"
                    anchors.centerIn: parent
                    width: 32
                    height: 4
                    radius: 2
                    color: Theme.bottomSheet.dragHandleColor
                }
            }
            AppSheetHeader {
                id: title
                y: handleArea.height
                width: parent.width
                title: sheet.title
            }
            MouseArea {
                property real pressY: 0
                anchors.fill: parent
                enabled: !sheet.holding
                cursorShape: Qt.SizeVerCursor
                onPressed: mouse => pressY = mapToItem(null, mouse.x, mouse.y).y
                onPositionChanged: mouse => sheet.slide = Math.max(0, mapToItem(null, mouse.x, mouse.y).y - pressY)
                onReleased: {
                    if (sheet.slide > sheet.height / 3)
                        sheet.close();
                    else
                        sheet.slide = 0;
                }
            }
        }
        Item {
            id: contentSlot
            objectName: "sheetContent"
            width: parent.width
            // The content shrinks to the room the sheet has left.
            height: Math.max(0, sheet.height - headerBlock.height)
            clip: true
        }
    }
}
