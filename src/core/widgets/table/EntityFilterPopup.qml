pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The value filter of one column: a tick list of the values of all rows ("-" for the empty
// value) and a confirm entry that closes it. Ticks apply at once. It opens with the focus on the
// first value, where Space or Enter ticks; Tab goes through the values to the confirm entry.
Menu {
    id: popup

    property WideEntityTableController controller
    property int column: -1

    // As wide as its list: a narrower menu would cut the rows, and the focus ring, at the right.
    width: list.width

    onOpened: {
        const first = list.itemAtIndex(0);
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }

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
            id: valueRow

            required property string filterValue
            required property string valueText
            required property bool ticked
            required property int index

            objectName: "filterValue" + index
            focusPolicy: Qt.TabFocus
            width: ListView.view.width
            height: 36
            leftPadding: 12
            spacing: 8
            text: valueText
            font.pixelSize: 13
            onClicked: popup.controller.toggleFilterValue(popup.column, filterValue)
            // Up and Down go on from the value that has the keys, however it got them (Tab or
            // Shift+Tab too): the list moves from its current row.
            onActiveFocusChanged: {
                if (valueRow.activeFocus)
                    list.currentIndex = valueRow.index;
            }

            // The values are the rows' own text: drawn as plain text, never as markup (the
            // delegate's own icon label would read a value that looks like markup as such).
            contentItem: RowLayout {
                spacing: valueRow.spacing
                IconImage {
                    source: valueRow.ticked ? WidgetRules.icon("check_box", true)
                                            : WidgetRules.icon("check_box_outline_blank")
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: valueRow.ticked ? Theme.colorScheme.primary : Theme.semantic.textSecondary
                }
                Label {
                    Layout.fillWidth: true
                    text: valueRow.valueText
                    font: valueRow.font
                    elide: Text.ElideRight
                    maximumLineCount: 1

                    ElisionTip {}
                }
            }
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
