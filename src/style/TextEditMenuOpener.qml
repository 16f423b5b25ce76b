import QtQuick
import QtQuick.Templates as T

// A text field's right click, which opens its edit menu. The menu is made at the first right
// click: most fields never show it, and a menu for every field would be a good part of what a
// page of fields builds when it opens.
TapHandler {
    id: opener

    required property T.TextField field
    property TextEditMenu menu: null
    readonly property Component menuComponent: Component {
        TextEditMenu {}
    }

    acceptedButtons: Qt.RightButton
    onTapped: {
        if (!opener.menu)
            opener.menu = opener.menuComponent.createObject(opener.field,
                                                            { field: opener.field }) as TextEditMenu;
        opener.menu.popup();
    }
}
