import QtQuick
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// One wave in the wide table: number, members, pending, completed, status and the action button,
// which opens the wave like the row, or in its place what of the wave waits in the offline queue.
// Without `header` it draws a wave; with it, the column titles.
Item {
    id: row

    property bool header: false
    property string waveNumber
    property string statusLabel
    property color statusColor
    property int memberCount
    property int pendingCount
    property int completedCount
    property string actionLabel
    property string waitingText
    property color pendingColor
    property color completedColor

    // The flexible columns share what the status and action columns leave, 22 : 12 : 12 : 12.
    readonly property real unit: Math.max(0, width - 32 - 76 - 12 - 110) / 58

    signal opened

    implicitHeight: header ? 44 : 52
    activeFocusOnTab: !row.header
    Keys.onReturnPressed: row.opened()
    Keys.onEnterPressed: row.opened()
    Keys.onSpacePressed: row.opened()

    TapHandler {
        enabled: !row.header
        onTapped: row.opened()
    }
    HoverHandler {
        id: hover
        enabled: !row.header
    }
    Rectangle {
        anchors.fill: parent
        visible: hover.hovered
        color: Theme.colorScheme.onSurface
        opacity: 0.04
    }
    FocusRing {
        anchors.margins: 2
        shown: row.activeFocus
    }

    component Cell: Text {
        property bool titleCell: false
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: titleCell ? 13 : 14
        color: titleCell ? Theme.semantic.textSecondary : Theme.colorScheme.onSurface

        ElisionTip {}
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        Cell {
            objectName: "waveRowNumber"
            Layout.preferredWidth: row.unit * 22
            titleCell: row.header
            text: row.header ? S.waveColumnNumber : row.waveNumber
            font.weight: row.header ? Font.Normal : Font.DemiBold
        }
        Cell {
            Layout.preferredWidth: row.unit * 12
            titleCell: row.header
            text: row.header ? S.waveMemberCount : String(row.memberCount)
        }
        Cell {
            Layout.preferredWidth: row.unit * 12
            titleCell: row.header
            text: row.header ? S.wavePending : String(row.pendingCount)
            color: row.header || row.pendingCount === 0 ? Theme.semantic.textSecondary : row.pendingColor
        }
        Cell {
            Layout.preferredWidth: row.unit * 12
            titleCell: row.header
            text: row.header ? S.columnCompleted : String(row.completedCount)
            color: row.header || row.completedCount === 0 ? Theme.semantic.textSecondary : row.completedColor
        }
        Item {
            Layout.preferredWidth: 76
            Layout.fillHeight: true
            Cell {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: row.header
                titleCell: true
                text: S.columnStatus
            }
            StatusTag {
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.header
                text: row.statusLabel
                color: row.statusColor
            }
        }
        Item {
            Layout.leftMargin: 12
            Layout.preferredWidth: 110
            Layout.fillHeight: true
            Cell {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: row.header
                titleCell: true
                text: S.columnActions
            }
            Cell {
                objectName: "waveListWaiting"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: !row.header && row.waitingText !== ""
                text: row.waitingText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                font.pixelSize: 13
                color: Theme.semantic.semanticWarning
            }
            TaskActionButton {
                objectName: "waveRowAction"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width)
                visible: !row.header && row.actionLabel !== ""
                text: row.actionLabel
                tonal: true
                onClicked: row.opened()
            }
        }
    }
}
