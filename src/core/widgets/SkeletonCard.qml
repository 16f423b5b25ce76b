import QtQuick
import Tarvolt

// A loading figure card: a short caption bar at the top, a value bar and a note bar at the
// bottom.
Rectangle {
    id: card

    implicitHeight: 120
    radius: 12
    color: Theme.card.color
    border.width: Theme.isDark ? 0 : 1
    border.color: "#EEF0F5"
    clip: true

    SkeletonBox {
        x: 16
        y: 16
        width: 96
        height: 14
    }
    SkeletonBox {
        x: 16
        y: card.height - 16 - 12 - 10 - 22
        width: Math.min(140, card.width - 32)
        height: 22
    }
    SkeletonBox {
        x: 16
        y: card.height - 16 - 12
        width: Math.min(180, card.width - 32)
        height: 12
    }
}
