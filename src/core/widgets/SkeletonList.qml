import QtQuick
import Tarvolt

// A loading list: `count` placeholder rows, 8 apart, scrollable also when they fit.
ListView {
    id: list

    property int rows: 6

    model: rows
    spacing: 8
    leftMargin: 12
    rightMargin: 12
    topMargin: 8
    bottomMargin: 8
    boundsBehavior: Flickable.DragOverBounds
    interactive: true
    delegate: SkeletonRow {
        required property int index
        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
    }
}
