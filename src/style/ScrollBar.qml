import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A scroll bar whose thumb is always drawn while there is something to scroll (6 thick, corner
// radius 4), more opaque under the pointer. Over a background of the thumb's own colour (the
// brand gradient) a page sets a contrasting `thumbColor`.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    visible: control.policy !== T.ScrollBar.AlwaysOff && control.size < 1.0
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height
    property color thumbColor: control.hovered || control.pressed ? Theme.scrollBar.thumbHoveredColor
                                                                  : Theme.scrollBar.thumbColor

    contentItem: Rectangle {
        implicitWidth: Theme.scrollBar.thickness
        implicitHeight: Theme.scrollBar.thickness
        radius: Theme.scrollBar.radius
        color: control.thumbColor
    }
}
