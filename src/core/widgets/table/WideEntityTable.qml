pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The list view of wide windows: a header bar (title, total of all rows, actions, search, active
// filters), then a table of the page's rows whose columns sort and filter and whose page size
// follows the height it is given. The page hands all its rows through `source`; searching,
// filtering, sorting and paging happen in the table's own controller, whose state lives as long
// as the table does.
//
// Cells are plain text by default. A page that draws its own cells sets `cellDelegate`: the
// table sets `column`, `row` (the row's index in the source), `text` and `numeric` on each cell
// made from it, when the cell declares them; `columnDelegates` gives columns components of their
// own. The components a page hands over (`cellDelegate`, `columnDelegates`, `empty`, `filterBar`)
// are made with `TableComponentHost`, so the page's file may bind its components.
Item {
    id: root

    property string title
    // The total's text, of all rows the page gave (`controller.totalCount`).
    property string totalText: S.fmt.listTotalCount(tableController.totalCount)
    property string searchHint
    // The page's own filter controls, shown in the bar's filter line.
    property Component filterBar: null
    property alias actions: toolbar.actions
    property EntityTableSource source: null
    // Whether rows react to taps (with `rowTapped`).
    property bool tappableRows: false
    // Shown instead of the table when no row is left to show.
    property Component empty: emptyView
    property Component cellDelegate: plainCell
    // Where a page draws its columns apart: the component of each column's cells, by column (a
    // column with none takes `cellDelegate`). A cell then makes only what its column shows.
    property list<Component> columnDelegates
    property real maxWidth: 1440
    readonly property WideEntityTableController controller: tableController

    // The component of a column's cells. Spelled out with conditionals: written with `??`, the
    // compiled function handed back no component on Qt 6.4.
    function delegateOf(column: int): Component {
        const own = column < root.columnDelegates.length ? root.columnDelegates[column] : null;
        return own ? own : root.cellDelegate;
    }

    // A row was tapped; `row` is its index in the source.
    signal rowTapped(int row)

    WideEntityTableController {
        id: tableController
        source: root.source
        availableHeight: body.height
        availableWidth: tableArea.width
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListToolbar {
            id: toolbar
            objectName: "listToolbar"
            Layout.fillWidth: true
            title: root.title
            total: root.totalText
            searchHint: root.searchHint
            maxWidth: root.maxWidth
            filters: tableController.hasActiveFilters || root.filterBar !== null ? filterLine : null
            onSearchEdited: text => tableController.setQuery(text)
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.semantic.hairline
        }
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                id: tableArea
                objectName: "tableArea"
                width: Math.min(body.width, root.maxWidth)
                height: body.height
                anchors.horizontalCenter: parent.horizontalCenter
                visible: tableController.shownCount > 0

                Flickable {
                    id: flick
                    width: parent.width
                    height: parent.height - pager.height
                    contentWidth: tableController.tableWidth
                    contentHeight: rows.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.horizontal: ScrollBar {
                        visible: flick.contentWidth > flick.width
                    }

                    Column {
                        id: rows
                        width: flick.contentWidth

                        Rectangle {
                            width: parent.width
                            height: 44
                            color: Theme.semantic.fillGray
                            Row {
                                Repeater {
                                    model: tableController.columns
                                    delegate: EntityTableHeading {
                                        controller: tableController
                                        onFilterRequested: (column, anchor) => {
                                            tableController.openFilter(column);
                                            if (!root.filterPopup)
                                                root.filterPopup = filterPopupComponent.createObject(root) as EntityFilterPopup;
                                            const filterPopup = root.filterPopup;
                                            filterPopup.column = column;
                                            // Opened at a place of the window, not of the
                                            // heading: a tick that adds the chip line moves the
                                            // table down, and the list stays under the pointer.
                                            const at = anchor.mapToItem(root.Overlay.overlay, 0,
                                                                        anchor.height);
                                            filterPopup.popup(root.Overlay.overlay, at.x, at.y);
                                        }
                                    }
                                }
                            }
                        }
                        Repeater {
                            id: rowRepeater
                            model: tableController.pageRows
                            delegate: Item {
                                id: rowItem

                                required property var cells
                                required property int sourceRow
                                required property int index

                                objectName: "tableRow" + index
                                width: rows.width
                                height: 52
                                activeFocusOnTab: root.tappableRows
                                Keys.onReturnPressed: root.rowTapped(rowItem.sourceRow)
                                Keys.onEnterPressed: root.rowTapped(rowItem.sourceRow)
                                Keys.onSpacePressed: root.rowTapped(rowItem.sourceRow)

                                Rectangle {
                                    anchors.fill: parent
                                    visible: root.tappableRows && rowHover.hovered
                                    color: Theme.semantic.fillGray
                                }
                                FocusRing {
                                    anchors.margins: 2
                                    shown: rowItem.activeFocus
                                }
                                Row {
                                    Repeater {
                                        model: tableController.columns
                                        delegate: TableComponentHost {
                                            id: cellHost

                                            required property int column
                                            required property bool numeric
                                            required property real columnWidth

                                            width: columnWidth
                                            height: 52
                                            component: root.delegateOf(cellHost.column)
                                            onItemChanged: {
                                                const cell = cellHost.item;
                                                if (!cell)
                                                    return;
                                                if ("column" in cell)
                                                    cell.column = Qt.binding(() => cellHost.column);
                                                if ("row" in cell)
                                                    cell.row = Qt.binding(() => rowItem.sourceRow);
                                                if ("text" in cell)
                                                    cell.text = Qt.binding(() => rowItem.cells[cellHost.column] ?? "");
                                                if ("numeric" in cell)
                                                    cell.numeric = Qt.binding(() => cellHost.numeric);
                                            }
                                        }
                                    }
                                }
                                Rectangle {
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: 1
                                    color: Theme.semantic.hairline
                                }
                                HoverHandler {
                                    id: rowHover
                                    enabled: root.tappableRows
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    enabled: root.tappableRows
                                    onTapped: root.rowTapped(rowItem.sourceRow)
                                }
                            }
                        }
                    }
                }
                EntityTablePager {
                    id: pager
                    objectName: "tablePager"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    controller: tableController
                }
            }
            TableComponentHost {
                objectName: "emptyView"
                anchors.fill: parent
                visible: tableController.shownCount === 0
                component: visible ? root.empty : null
            }
        }
    }

    RowFocusKeeper {
        rows: rowRepeater
        table: root
    }

    // The value filter of a column, made the first time one is asked for: a table opens without it.
    property EntityFilterPopup filterPopup: null

    Component {
        id: filterPopupComponent
        EntityFilterPopup {
            controller: tableController
        }
    }

    Component {
        id: emptyView
        EntityTableEmptyView {}
    }

    Component {
        id: plainCell
        TablePlainCell {}
    }

    // The bar's filter line: the page's own filters, then the active column filters as chips.
    Component {
        id: filterLine
        Flow {
            spacing: 4

            Item {
                visible: root.filterBar !== null
                width: pageFilters.implicitWidth + 8
                height: pageFilters.implicitHeight
                TableComponentHost {
                    id: pageFilters
                    component: root.filterBar
                }
            }
            Item {
                visible: tableController.hasActiveFilters
                width: lead.implicitWidth + 4
                height: 28
                Label {
                    id: lead
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.filterTooltip + ":"
                    font.pixelSize: 12
                    lineHeight: 1
                    color: Theme.semantic.textTertiary
                }
            }
            Repeater {
                model: tableController.chips
                delegate: Item {
                    id: chipSlot

                    required property int chipColumn
                    required property string chipValue
                    required property string chipText
                    required property int index

                    objectName: "filterChip" + index
                    width: chip.implicitWidth + 4
                    height: chip.implicitHeight
                    EntityFilterChip {
                        id: chip
                        text: chipSlot.chipText
                        onDeleted: tableController.removeFilterValue(chipSlot.chipColumn, chipSlot.chipValue)
                    }
                }
            }
        }
    }
}
