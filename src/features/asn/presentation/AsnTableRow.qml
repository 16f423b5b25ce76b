import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One notice in the wide table: number, warehouse, shipper, expected pieces and lines, ETA, the
// status chip and the action its status offers, or in its place the notice's work that waits in
// the offline queue. Tapping the row or its action opens the notice.
Item {
    id: row

    required property int index
    required property string asnNumber
    required property string warehouse
    required property string partner
    required property string expectedText
    required property string etaText
    required property string statusLabel
    required property color statusColor
    required property string actionLabel
    required property string waitingText
    // The width of one flex unit of the table's columns.
    property real unit: 0

    signal opened(int row)

    objectName: "asnRow" + index
    implicitHeight: 52
    // Tab reaches the row, Enter or Space opens it; the table keeps it in view.
    activeFocusOnTab: true
    Keys.onReturnPressed: row.opened(row.index)
    Keys.onEnterPressed: row.opened(row.index)
    Keys.onSpacePressed: row.opened(row.index)
    onActiveFocusChanged: {
        if (row.activeFocus && row.ListView.view)
            row.ListView.view.positionViewAtIndex(row.index, ListView.Contain);
    }

    // Inside the row: the table clips what lies outside it.
    FocusRing {
        anchors.margins: 2
        shown: row.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened(row.index)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0
        TableCellText {
            Layout.preferredWidth: row.unit * 20
            text: row.asnNumber
            bold: true
        }
        TableCellSecondary {
            Layout.preferredWidth: row.unit * 10
            text: row.warehouse
        }
        TableCellSecondary {
            Layout.preferredWidth: row.unit * 10
            text: row.partner
        }
        TableCellText {
            Layout.preferredWidth: row.unit * 12
            text: row.expectedText
            tabular: true
        }
        TableCellSecondary {
            Layout.preferredWidth: row.unit * 15
            text: row.etaText
        }
        // Wide enough for the longest status in either language ("Completed").
        Item {
            Layout.preferredWidth: 96
            implicitHeight: tag.implicitHeight
            StatusTag {
                id: tag
                width: Math.min(implicitWidth, parent.width)
                text: row.statusLabel
                color: row.statusColor
            }
        }
        Item { Layout.preferredWidth: 12 }
        Item {
            Layout.preferredWidth: 104
            implicitHeight: 36
            // In place of the action: the notice's work that waits in the offline queue.
            Text {
                objectName: "asnListWaiting"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: row.waitingText !== ""
                text: row.waitingText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Theme.semantic.semanticWarning

                ElisionTip {}
            }
            Button {
                objectName: "asnRowAction"
                visible: row.actionLabel !== ""
                width: Math.min(implicitWidth, parent.width)
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                focusPolicy: Qt.NoFocus
                text: row.actionLabel
                onClicked: row.opened(row.index)
            }
        }
    }
}
