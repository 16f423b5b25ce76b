import QtQuick
import QtQuick.Layouts
import Tarvolt

// The header of a wide page: the title in the large title style on one line, then the actions at
// the right end.
RowLayout {
    id: header

    property string title
    // The actions, as one item (a Row of buttons); shown at the right end.
    property Item actions: null

    spacing: 8

    Text {
        objectName: "pageHeaderTitle"
        Layout.fillWidth: true
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Theme.textTheme.titleLarge.pixelSize
        font.weight: Theme.textTheme.titleLarge.weight
        color: Theme.textTheme.titleLarge.color

        ElisionTip {}
    }
    Item {
        id: actionSlot
        objectName: "pageHeaderActions"
        implicitWidth: header.actions ? header.actions.implicitWidth : 0
        implicitHeight: header.actions ? header.actions.implicitHeight : 0
    }

    function placeActions() {
        if (header.actions)
            header.actions.parent = actionSlot;
    }
    onActionsChanged: placeActions()
    Component.onCompleted: placeActions()
}
