import QtQuick
import QtQuick.Layouts
import Tarvolt

// The header of a wide page: the title in the large title style on one line, then the actions at
// the right end.
RowLayout {
    id: header

    property string title
    property list<Item> actions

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
    }
    Row {
        objectName: "pageHeaderActions"
        spacing: 8
        children: header.actions
    }
}
