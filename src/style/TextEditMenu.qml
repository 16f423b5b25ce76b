import QtQuick
import QtQuick.Templates as T
import Tarvolt

// The right-click menu of a text field: cut, copy, paste and select all. A masked field gives
// nothing out (no cut or copy). The menu takes the focus while open, so the selection is taken
// when it opens and put back before an entry acts on it.
Menu {
    id: menu

    required property T.TextField field
    property int selectionStart: 0
    property int selectionEnd: 0
    readonly property bool masked: menu.field.echoMode !== TextInput.Normal
    readonly property bool selected: menu.selectionEnd > menu.selectionStart

    function act(operation) {
        menu.field.forceActiveFocus();
        menu.field.select(menu.selectionStart, menu.selectionEnd);
        operation();
    }

    onAboutToShow: {
        menu.selectionStart = menu.field.selectionStart;
        menu.selectionEnd = menu.field.selectionEnd;
    }

    MenuItem {
        objectName: "cut"
        text: S.textCut
        enabled: menu.selected && !menu.masked && !menu.field.readOnly
        onTriggered: menu.act(() => menu.field.cut())
    }
    MenuItem {
        objectName: "copy"
        text: S.textCopy
        enabled: menu.selected && !menu.masked
        onTriggered: menu.act(() => menu.field.copy())
    }
    MenuItem {
        objectName: "paste"
        text: S.textPaste
        enabled: menu.field.canPaste && !menu.field.readOnly
        onTriggered: menu.act(() => menu.field.paste())
    }
    MenuSeparator {}
    MenuItem {
        objectName: "selectAll"
        text: S.textSelectAll
        enabled: menu.field.text !== ""
        onTriggered: {
            menu.field.forceActiveFocus();
            menu.field.selectAll();
        }
    }
}
