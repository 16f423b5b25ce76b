import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A card: flat, corner radius 12; the light theme draws a hairline border inside it.
T.Pane {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 16

    background: Rectangle {
        color: Theme.card.color
        radius: Theme.card.radius
        border.width: Theme.card.borderWidth
        border.color: Theme.card.borderColor
    }
}
