pragma ComponentBehavior: Bound

import QtQuick
import Tarvolt

// The movement bars: one column of equal width per point, each bar under its count, everything
// standing on the bottom edge. The heights and tones come from the dashboard's controller.
Row {
    id: chart

    property DashboardRowsModel model: null

    height: 84

    Repeater {
        model: chart.model
        delegate: Item {
            id: column
            required property real barHeight
            required property string tone
            required property string label
            required property int index
            objectName: "trendBar" + index
            width: chart.model ? chart.width / chart.model.count : 0
            height: chart.height

            readonly property color primary: Theme.colorScheme.primary

            Rectangle {
                id: bar
                objectName: "bar"
                x: 2
                width: column.width - 4
                height: column.barHeight
                anchors.bottom: parent.bottom
                radius: column.tone === "empty" ? 1 : 3
                color: column.tone === "empty" ? Theme.semantic.hairline
                     : column.tone === "peak" ? column.primary
                     : Qt.rgba(column.primary.r, column.primary.g, column.primary.b, 0.45)
                // Square lower corners.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Math.min(parent.height, parent.radius)
                    color: parent.color
                }
            }
            Text {
                width: column.width
                height: 13
                anchors.bottom: bar.top
                anchors.bottomMargin: 3
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignBottom
                text: column.label
                textFormat: Text.PlainText
                lineHeight: 1
                font.pixelSize: 10
                font.weight: column.tone === "peak" ? 700 : 600
                color: column.tone === "peak" ? column.primary : Theme.semantic.textSecondary
            }
        }
    }
}
