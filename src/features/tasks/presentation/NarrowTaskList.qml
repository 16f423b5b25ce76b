pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The narrow task list: the status chips with their counts above the filtered task cards; the
// list refreshes on a pull past its top or F5, also while it is empty. Without any task, only
// "no tasks".
Item {
    id: narrow

    property TaskPageController controller: null
    property TaskCubit cubit: null

    Text {
        objectName: "noTasks"
        anchors.centerIn: parent
        visible: narrow.controller && !narrow.controller.hasTasks
        text: S.tasksEmpty
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: Theme.colorScheme.onSurfaceVariant
    }

    // 4 of room around the chips, which the list clips: a chip's focus ring lies there.
    ListView {
        id: chipRow
        objectName: "taskChips"
        visible: narrow.controller && narrow.controller.hasTasks
        x: 8
        y: 4
        width: parent.width - 16
        height: 44
        leftMargin: 4
        rightMargin: 4
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: narrow.controller ? narrow.controller.chips : null
        delegate: Chip {
            required property string statusValue
            required property string chipCountLabel
            required property bool chipSelected
            required property int index

            objectName: "taskChip" + index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            checkable: false
            checked: chipSelected
            text: chipCountLabel
            onClicked: narrow.controller.chooseFilter(statusValue)
        }
    }

    Item {
        id: listArea
        anchors.top: chipRow.visible ? chipRow.bottom : parent.top
        anchors.topMargin: 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Text {
            objectName: "noFilteredTasks"
            anchors.centerIn: parent
            visible: chipRow.visible && list.count === 0
            text: S.tasksEmpty
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.semantic.textTertiary
        }

        ListView {
            id: list
            objectName: "taskList"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            bottomMargin: 8
            model: narrow.controller ? narrow.controller.tasks : null
            delegate: TaskCard {
                width: ListView.view.width
                typeColor: narrow.controller.typeColor
                completeColor: narrow.controller.completeColor
                onActionClicked: narrow.cubit.act(idText)
            }
            ScrollBar.vertical: ScrollBar {}
        }

        PullToRefresh {
            flickable: list
            visible: narrow.visible
            refreshing: narrow.cubit ? narrow.cubit.loading : false
            onRefresh: narrow.cubit.reload()
        }
    }
}
