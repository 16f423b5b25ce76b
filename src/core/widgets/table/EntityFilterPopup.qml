pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The value filter of one column: a tick list of the values of all rows ("-" for the empty
// value) and a confirm entry that closes it. Ticks apply at once.
Menu {
    id: popup

    property WideEntityTableController controller
    property int column: -1

    ListView {
        id: list
        objectName: "filterValueList"
        implicitWidth: 220
        width: 220
        height: Math.min(contentHeight, 320)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: popup.controller ? popup.controller.filterValues : null
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            required property string filterValue
            required property string valueText
            required property bool ticked
            required property int index

            objectName: "filterValue" + index
            width: ListView.view.width
            height: 36
            leftPadding: 12
            spacing: 8
            text: valueText
            font.pixelSize: 13
            icon.source: "qrc:/TarvoltStyle/icons/material/" + (ticked ? "filled/check_box.svg"
                                                                        : "outlined/check_box_outline_blank.svg")
            icon.width: 20
            icon.height: 20
            icon.color: ticked ? Theme.colorScheme.primary : Theme.semantic.textSecondary
            onClicked: popup.controller.toggleFilterValue(popup.column, filterValue)
        }
    }
    MenuItem {
        objectName: "filterConfirm"
        height: 40
        contentItem: Label {
            text: S.confirm
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.colorScheme.primary
        }
    }
}
