pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// The search field: a grey capsule-cornered box (radius 10) with a search icon, 15 text and a
// 14 hint.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    leftPadding: 40
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    color: Theme.searchBar.textColor
    selectionColor: Theme.textSelection.selectionColor
    selectedTextColor: Theme.searchBar.textColor
    placeholderTextColor: Theme.searchBar.hintColor
    font.pixelSize: Theme.searchBar.textSize
    verticalAlignment: TextInput.AlignVCenter

    TextEditMenuOpener {
        id: editMenu
        field: control
    }
    Keys.onPressed: event => editMenu.takeMenuKey(event)

    cursorDelegate: Rectangle {
        width: 2
        color: Theme.textSelection.cursorColor
        visible: control.activeFocus && control.selectionStart === control.selectionEnd
    }

    Text {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        // The application's font, whose fallback list a copied family name would lose.
        font.pixelSize: Theme.searchBar.hintSize
        color: Theme.searchBar.hintColor
        visible: control.text === "" && control.preeditText === ""
    }

    AppIcon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
        color: Theme.searchBar.hintColor
    }

    background: Rectangle {
        implicitWidth: 240
        implicitHeight: 40
        radius: Theme.searchBar.radius
        color: Theme.searchBar.backgroundColor
        // Inside the box: the bars that hold a search field clip at its edges.
        FocusRing {
            anchors.margins: 0
            shapeRadius: Theme.searchBar.radius
            shown: control.activeFocus
        }
    }
}
