import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One return in the wide table: number, warehouse, partner · customer, expected quantity, the
// status pill and the action its status offers. Tapping the row or its action opens the return;
// Tab reaches every row, whatever its status, and Enter or Space opens it.
Item {
    id: row

    required property int index
    required property string rmaNumber
    required property string warehouse
    required property string partnerCell
    required property string expectedText
    required property string tableStatusLabel
    required property color tableStatusColor
    required property string actionLabel
    // The width of one flex unit of the table's columns.
    property real unit: 0
    // The status column, wide enough for the longest pill.
    property real statusWidth: 120

    signal opened(int row)

    implicitHeight: 52
    activeFocusOnTab: true
    Keys.onReturnPressed: row.opened(row.index)
    Keys.onEnterPressed: row.opened(row.index)
    Keys.onSpacePressed: row.opened(row.index)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened(row.index)
    }
    // Inside the row: the list clips its rows.
    FocusRing {
        anchors.margins: 2
        shown: row.activeFocus
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0
        TableCellText {
            objectName: "rmaRowNumber"
            Layout.preferredWidth: row.unit * 22
            text: row.rmaNumber
            bold: true
        }
        TableCellSecondary {
            Layout.preferredWidth: row.unit * 12
            text: row.warehouse
        }
        TableCellText {
            objectName: "rmaRowPartner"
            Layout.preferredWidth: row.unit * 20
            text: row.partnerCell
        }
        TableCellText {
            Layout.preferredWidth: row.unit * 12
            text: row.expectedText
            tabular: true
        }
        Item {
            Layout.preferredWidth: row.statusWidth
            implicitHeight: tag.implicitHeight
            StatusTag {
                id: tag
                objectName: "rmaRowStatus"
                width: Math.min(implicitWidth, parent.width)
                text: row.tableStatusLabel
                color: row.tableStatusColor
            }
        }
        Item { Layout.preferredWidth: 12 }
        Item {
            Layout.preferredWidth: 104
            implicitHeight: 36
            Button {
                objectName: "rmaRowAction"
                visible: row.actionLabel !== ""
                width: Math.min(implicitWidth, parent.width)
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: row.actionLabel
                onClicked: row.opened(row.index)
            }
        }
    }
}
