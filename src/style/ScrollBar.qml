import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A scroll bar whose thumb is always drawn while there is something to scroll (6 thick, corner
// radius 4), more opaque under the pointer.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    visible: control.policy !== T.ScrollBar.AlwaysOff && control.size < 1.0
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        implicitWidth: Theme.scrollBar.thickness
        implicitHeight: Theme.scrollBar.thickness
        radius: Theme.scrollBar.radius
        color: control.hovered || control.pressed ? Theme.scrollBar.thumbHoveredColor
                                                  : Theme.scrollBar.thumbColor
    }
}
