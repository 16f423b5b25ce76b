import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import TarvoltStyle
import Tarvolt

// A decision button in its fixed colour: filled in `accent` with a white label, or outlined with
// label and border in `accent`. Disabled, it greys like the other buttons; with the keyboard focus
// it shows the focus ring.
Button {
    id: control

    property color accent: Theme.colorScheme.primary
    property bool filled: false
    // Smaller, for a table cell.
    property bool compact: false
    readonly property color disabledColor: Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                                                    Theme.colorScheme.onSurface.b, 0.38)
    readonly property color labelColor: !control.enabled ? control.disabledColor
                                                          : control.filled ? "white" : control.accent

    // Tab reaches it and a click leaves the focus where it is; so the ring shows whenever it has
    // the focus, also once a dialog it opened has given the focus back.
    focusPolicy: Qt.TabFocus
    icon.color: control.labelColor
    leftPadding: control.compact ? 12 : 20
    rightPadding: control.compact ? 12 : 20
    topPadding: control.compact ? 4 : 10
    bottomPadding: control.compact ? 4 : 10
    font.pixelSize: control.compact ? 13 : 14

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.labelColor
    }

    background: Rectangle {
        implicitWidth: control.compact ? 48 : 64
        implicitHeight: control.compact ? 30 : 40
        radius: height / 2
        color: !control.filled ? "transparent"
                               : control.enabled ? control.accent
                                                 : Qt.rgba(Theme.colorScheme.onSurface.r,
                                                           Theme.colorScheme.onSurface.g,
                                                           Theme.colorScheme.onSurface.b, 0.12)
        border.width: control.filled ? 0 : 1
        border.color: control.enabled ? control.accent : control.disabledColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.labelColor
            opacity: control.down ? 0.12 : control.hovered || control.activeFocus ? 0.08 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.radius
        }
    }
}
