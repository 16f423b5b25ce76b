import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A filter chip: a stadium that can be selected (`checked`); a selected chip is filled and loses
// its border. No check mark is drawn.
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

    checkable: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Theme.textTheme.labelLarge.pixelSize
    font.weight: Theme.textTheme.labelLarge.weight

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.checked ? Theme.colorScheme.onSecondaryContainer : Theme.colorScheme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 32
        radius: Theme.chip.stadium ? height / 2 : 8
        color: control.checked ? Theme.chip.selectedColor : Theme.chip.backgroundColor
        border.width: control.checked ? Theme.chip.selectedBorderWidth : Theme.chip.borderWidth
        border.color: Theme.chip.borderColor
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colorScheme.onSurface
            opacity: control.down ? 0.12 : control.hovered ? 0.06 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.radius
        }
    }
}
