import QtQuick
import QtQuick.Layouts

// A table cell's frame: its children in a row at the start (at the end for `alignEnd`),
// vertically centred, 12 from each side, never wider than the cell.
Item {
    id: cell

    property bool alignEnd: false
    default property alias content: box.data

    implicitWidth: box.implicitWidth + 24
    implicitHeight: 52
    // A column that gave way below what the cell holds (a tag beside a text) keeps it inside.
    clip: box.implicitWidth > cell.width - 24

    RowLayout {
        id: box
        width: Math.min(implicitWidth, cell.width - 24)
        x: cell.alignEnd ? cell.width - 12 - width : 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
