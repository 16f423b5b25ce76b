import QtQuick
import QtQuick.Templates as T
import TarvoltStyle
import Tarvolt

// A text button: the label in the primary colour on no surface, with a state layer while
// hovered or pressed (the style's buttons all have a surface or an outline).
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

    readonly property color foreground: control.enabled
            ? Theme.colorScheme.primary
            : Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                      Theme.colorScheme.onSurface.b, 0.38)

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: 14
    font.weight: Font.Medium

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        ElisionTip {}
    }

    background: Item {
        implicitWidth: 64
        implicitHeight: 40
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: control.foreground
            opacity: control.down ? 0.12 : control.hovered || control.activeFocus ? 0.08 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.height / 2
        }
    }
}
