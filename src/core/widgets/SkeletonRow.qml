import QtQuick
import Tarvolt

// One placeholder row of a loading list: a card with a title bar and a status pill, and a shorter
// bar below, 55 % of the window's width but never wider than the row.
Rectangle {
    id: row

    property real windowWidth: Window.width

    implicitHeight: 14 + 18 + 10 + 12 + 14
    radius: 12
    color: Theme.card.color
    border.width: Theme.isDark ? 0 : 1
    border.color: "#EEF0F5"
    clip: true

    Item {
        id: inner
        x: 12
        y: 14
        width: row.width - 24
        height: row.height - 28

        SkeletonBox {
            width: inner.width - 40 - 52
            anchors.verticalCenter: pill.verticalCenter
            height: 14
            radius: 6
        }
        SkeletonBox {
            id: pill
            x: inner.width - 52
            width: 52
            height: 18
            radius: 9
        }
        SkeletonBox {
            objectName: "skeletonLowerBar"
            y: pill.height + 10
            width: Math.min(0.55 * row.windowWidth, inner.width)
            height: 12
            radius: 6
        }
    }
}
