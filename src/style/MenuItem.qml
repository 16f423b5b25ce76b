import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import Tarvolt

// A menu row: 14 text, the icon in the menu's icon colour, a grey fill under the pointer. The
// keys work it as the mouse does: the arrows and Tab move between rows (showing the ring), Enter
// and Return choose as Space does.
T.MenuItem {
    id: control

    Keys.onReturnPressed: control.pressByKey()
    Keys.onEnterPressed: control.pressByKey()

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
    leftPadding: 16
    rightPadding: 16
    spacing: 12
    icon.width: 20
    icon.height: 20
    icon.color: Theme.popupMenu.iconColor
    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: Qt.AlignLeft
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? Theme.colorScheme.onSurface : Theme.semantic.textTertiary
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 40
        color: control.highlighted || control.down ? Theme.semantic.fillGray : "transparent"
        // Inside the row, where the menu's list does not clip it; only when the keys moved it
        // there: the pointer moves the focus too.
        FocusRing {
            anchors.margins: 2
            shown: control.visualFocus
        }
    }
}
