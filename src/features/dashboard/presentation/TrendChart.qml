pragma ComponentBehavior: Bound

import QtQuick
import Tarvolt

// The movement bars: one column of equal width per point, each bar under its count, everything
// standing on the bottom edge. The heights and tones come from the dashboard's controller.
Row {
    id: chart

    property DashboardRowsModel model: null
    property int count: 0

    height: 84

    Repeater {
        model: chart.model
        delegate: Item {
            id: column
            required property real barHeight
            required property int tone
            required property string label
            required property int index
            objectName: "trendBar" + index
            width: chart.count > 0 ? chart.width / chart.count : 0
            height: chart.height

            readonly property color primary: Theme.colorScheme.primary

            // The bar's upper corners are round, its lower ones square: a rounded rectangle
            // whose lower rounding is cut off.
            Item {
                id: bar
                objectName: "bar"
                x: 2
                width: column.width - 4
                height: column.barHeight
                anchors.bottom: parent.bottom
                clip: true
                Rectangle {
                    width: parent.width
                    height: parent.height + radius
                    radius: column.tone === DashboardPageController.EmptyBar ? 1 : 3
                    color: column.tone === DashboardPageController.EmptyBar ? Theme.semantic.hairline
                         : column.tone === DashboardPageController.PeakBar ? column.primary
                         : Qt.rgba(column.primary.r, column.primary.g, column.primary.b, 0.45)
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
                font.weight: column.tone === DashboardPageController.PeakBar ? 700 : 600
                color: column.tone === DashboardPageController.PeakBar ? column.primary : Theme.semantic.textSecondary
            }
        }
    }
}
