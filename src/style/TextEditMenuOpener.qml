import QtQuick
import QtQuick.Templates as T

// A text field's right click, which opens its edit menu (the field's menu key opens it too, at
// the text cursor). The menu is made the first time it is asked for: most fields never show it,
// and a menu for every field would be a good part of what a page of fields builds when it opens.
TapHandler {
    id: opener

    required property T.TextField field
    property TextEditMenu menu: null
    readonly property Component menuComponent: Component {
        TextEditMenu {}
    }

    acceptedButtons: Qt.RightButton
    onTapped: opener.open(false)

    // The field's key handler: the menu key (or Shift+F10) opens the menu at the text cursor.
    function takeMenuKey(event: KeyEvent) {
        if (event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            event.accepted = true;
            opener.open(true);
        }
    }

    function open(atCursor: bool) {
        if (!opener.menu)
            opener.menu = opener.menuComponent.createObject(opener.field,
                                                            { field: opener.field }) as TextEditMenu;
        const cursor = opener.field.cursorRectangle;
        if (atCursor)
            opener.menu.popup(opener.field, cursor.x, cursor.y + cursor.height);
        else
            opener.menu.popup();
    }
}
