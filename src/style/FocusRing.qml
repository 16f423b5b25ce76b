import QtQuick
import Tarvolt

// The keyboard-focus ring: a 2-wide outline in the theme's primary colour around the shape it
// follows (outside it by default; controls whose background clips put it inside with a positive
// margin). Put it in a control's background and bind `shown` to the control's visualFocus.
Rectangle {
    property bool shown: false
    // The corner radius of the shape it surrounds.
    property real shapeRadius: 0

    anchors.fill: parent
    anchors.margins: -4
    radius: shapeRadius > 0 ? Math.max(0, shapeRadius - anchors.margins) : 0
    color: "transparent"
    border.width: 2
    border.color: Theme.colorScheme.primary
    visible: shown
}
