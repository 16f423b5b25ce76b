import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import Tarvolt

// An icon button: the icon in the theme's icon colour on a round state layer.
T.ToolButton {
    id: control

    // A click leaves the keyboard focus where it is (a scan field keeps it, so a scanner's Enter
    // never presses what the mouse chose); Tab still reaches the control.
    focusPolicy: Qt.TabFocus

    // Enter and Return press the focused control as Space does.
    Keys.onReturnPressed: control.pressByKey()
    Keys.onEnterPressed: control.pressByKey()

    // As Space does: a checkable control toggles, then the click is announced.
    function pressByKey() {
        if (!control.enabled)
            return;
        if (control.checkable)
            control.toggle();
        control.clicked();
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 8
    spacing: 6
    icon.width: 24
    icon.height: 24
    icon.color: control.enabled ? Theme.iconColor
                                : Qt.rgba(Theme.iconColor.r, Theme.iconColor.g, Theme.iconColor.b, 0.38)
    font.pixelSize: Theme.textTheme.labelLarge.pixelSize
    font.weight: Theme.textTheme.labelLarge.weight

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.icon.color
    }

    background: Item {
        implicitWidth: 40
        implicitHeight: 40
        Rectangle {
            anchors.fill: parent
            radius: Math.min(width, height) / 2
            color: Theme.iconColor
            opacity: control.down ? 0.12 : control.hovered || control.activeFocus ? 0.08 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: Math.min(parent.width, parent.height) / 2
        }
    }
}
