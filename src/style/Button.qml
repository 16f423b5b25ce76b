import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import Tarvolt

// The three button kinds, all capsules of at least 64 × 40 with 20 of side padding and a 14/500
// label: elevated (the default), filled (`highlighted`) and outlined (`flat`).
T.Button {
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

    readonly property buttonStyle kind: control.flat ? Theme.outlinedButton
                                        : control.highlighted ? Theme.filledButton
                                                              : Theme.elevatedButton
    readonly property color foreground: control.enabled
            ? control.kind.foregroundColor
            : Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                      Theme.colorScheme.onSurface.b, 0.38)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: control.kind.paddingHorizontal
    rightPadding: control.kind.paddingHorizontal
    topPadding: control.kind.paddingVertical
    bottomPadding: control.kind.paddingVertical
    spacing: 8
    font.pixelSize: control.kind.labelSize
    font.weight: control.kind.labelWeight
    icon.width: 18
    icon.height: 18
    icon.color: control.foreground

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.foreground
    }

    background: Rectangle {
        implicitWidth: control.kind.minWidth
        implicitHeight: control.kind.minHeight
        radius: height / 2
        color: !control.enabled && !control.flat
               ? Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                         Theme.colorScheme.onSurface.b, 0.12)
               : control.kind.backgroundColor
        border.width: control.kind.borderWidth
        border.color: control.kind.borderColor

        // The state layer: the label colour over the button while hovered or pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.foreground
            opacity: control.down ? 0.12 : control.hovered || control.activeFocus ? 0.08 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.radius
        }
    }
}
