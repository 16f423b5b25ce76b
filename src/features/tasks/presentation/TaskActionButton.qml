import QtQuick
import QtQuick.Templates as T
import TarvoltStyle
import Tarvolt

// A task's step as a small pill. Filled in `accent`, or outlined in it (`outlined`), or the
// accent on a 12 % tint of it (`tonal`). It refuses presses while the step runs (`busy`).
T.Button {
    id: control

    // Enter and Return press the focused button as Space does.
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

    property color accent: Theme.colorScheme.primary
    property bool outlined: false
    property bool tonal: false
    property bool busy: false

    readonly property color foreground: control.outlined || control.tonal ? control.accent
                                                                         : Theme.colorScheme.onPrimary

    // Tab reaches it; a click leaves the keyboard focus where it is, as the style's buttons do.
    // Taken on the press, the page gave it back at once (no control keeps the keys after a click)
    // and the button, losing the focus, dropped its press: a click acted only when the window
    // saw the press and the release in one go.
    focusPolicy: Qt.TabFocus
    enabled: !control.busy
    opacity: control.busy ? 0.5 : 1
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: 13
    font.weight: Font.Medium

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        ElisionTip {}
    }

    background: Rectangle {
        radius: height / 2
        color: control.outlined ? "transparent"
                                : control.tonal ? Qt.rgba(control.accent.r, control.accent.g, control.accent.b, 0.12)
                                                : control.accent
        border.width: control.outlined ? 1 : 0
        border.color: control.accent

        // The state layer while hovered or pressed.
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
