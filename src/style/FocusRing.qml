import QtQuick
import Tarvolt

// The focus ring: a 2-wide outline in the theme's primary colour around the shape it follows
// (outside it by default; controls whose background clips put it inside with a positive margin),
// lined on its inner side with a 2-wide near-black band (the light theme's text colour, the dark
// theme's surface). The two differ by 4:1 and more in both themes, so one of them stands out
// from whatever lies behind: the page, a card, a row's tint, or a header in the primary colour
// itself, where even white stands out by hardly 3:1. Put it where no opacity of a state layer
// fades it, and bind `shown` to the control's activeFocus: whatever gave the focus (Tab, a
// dialog opening or closing, a page coming back), Enter acts there, so it shows.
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

    Rectangle {
        objectName: "focusRingLining"
        anchors.fill: parent
        anchors.margins: 2
        radius: Math.max(0, parent.radius - 2)
        color: "transparent"
        border.width: 2
        border.color: Theme.isDark ? Theme.colorScheme.surface : Theme.colorScheme.onSurface
    }
}
