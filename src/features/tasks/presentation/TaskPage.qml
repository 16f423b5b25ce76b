pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The warehouse tasks: status chips with counts and task cards on a narrow window, the task table
// from the wide width. Each task offers its next step. Every failure shows as a toast; the
// failure body offers a retry.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property TaskPageController controller: entry ? entry.holder as TaskPageController : null
    readonly property TaskCubit cubit: controller ? controller.cubit : null
    readonly property bool wide: WidgetRules.isWide(Window.width)

    color: Theme.scaffoldBackgroundColor

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navTasks
        backLabel: S.navWms
        entry: page.entry

        Item {
            BusyIndicator {
                objectName: "taskLoading"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: page.controller.body === PagePhase.Loading
                running: visible
            }
            ErrorState {
                objectName: "taskFailure"
                anchors.fill: parent
                visible: page.controller.body === PagePhase.Failure
                onRetry: page.cubit.reload()
            }
            NarrowTaskList {
                anchors.fill: parent
                visible: page.controller.body === PagePhase.Ready && !page.wide
                controller: page.controller
                cubit: page.cubit
            }
            WideEntityTable {
                objectName: "taskTable"
                anchors.fill: parent
                visible: page.controller.body === PagePhase.Ready && page.wide
                source: page.controller.table
                searchHint: S.searchHintTasks
                filterBar: wideChips
                empty: wideEmpty
                cellDelegate: taskCell
            }
        }
    }

    // The wide table's filter line: the same choices, without counts.
    Component {
        id: wideChips
        Row {
            spacing: 8
            Repeater {
                model: page.controller.chips
                delegate: Chip {
                    required property string statusValue
                    required property string chipLabel
                    required property bool chipSelected
                    required property int index

                    objectName: "wideChip" + index
                    checkable: false
                    checked: chipSelected
                    text: chipLabel
                    onClicked: page.controller.chooseFilter(statusValue)
                }
            }
        }
    }

    Component {
        id: wideEmpty
        EmptyState {
            message: S.tasksEmpty
            iconName: "inbox"
        }
    }

    // One cell of the table: plain text, the status tag or the step's button by column.
    Component {
        id: taskCell
        TableRowCell {
            id: cell

            property int column
            property int row
            property string text
            property bool numeric
            readonly property int kind: page.controller.cellKind(column)
            readonly property var task: page.controller.rowAt(row, page.controller.revision)
            readonly property color statusColor: cell.task.statusColor ?? Theme.semantic.textSecondary

            alignEnd: numeric

            TableCellText {
                visible: cell.kind !== TaskPageController.StatusCell && cell.kind !== TaskPageController.ActionCell
                text: cell.text
                bold: cell.kind === TaskPageController.BoldCell || cell.kind === TaskPageController.PriorityCell
                tabular: cell.numeric
                color: cell.kind === TaskPageController.PriorityCell ? cell.statusColor
                     : cell.kind === TaskPageController.SecondaryCell ? Theme.semantic.textSecondary : Theme.colorScheme.onSurface
            }
            StatusTag {
                visible: cell.kind === TaskPageController.StatusCell && cell.text !== ""
                text: cell.text
                color: cell.statusColor
            }
            TaskActionButton {
                objectName: "tableAction"
                Layout.maximumWidth: cell.width - 24
                visible: cell.kind === TaskPageController.ActionCell && cell.text !== ""
                text: cell.text
                tonal: true
                busy: cell.task.actionBusy === true
                onClicked: page.cubit.act(cell.task.idText)
            }
        }
    }
}
