import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import Tarvolt

// A list row: 15 title in onSurface, the icon in onSurfaceVariant, compact height; a grey fill
// under the pointer and when highlighted.
T.ItemDelegate {
    id: control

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
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    spacing: 16
    icon.width: 24
    icon.height: 24
    icon.color: Theme.listTile.iconColor
    font.pixelSize: Theme.listTile.titleSize

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: control.display === IconLabel.IconOnly || control.display === IconLabel.TextUnderIcon
                   ? Qt.AlignCenter : Qt.AlignLeft
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? Theme.listTile.titleColor : Theme.semantic.textTertiary
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: Theme.listTile.compact ? 48 : 56
        color: control.down ? Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                                      Theme.colorScheme.onSurface.b, 0.10)
               : control.highlighted || control.hovered ? Theme.semantic.fillGray : "transparent"
        // Inside the row: lists clip their rows.
        FocusRing {
            anchors.margins: 2
            shown: control.visualFocus
        }
    }
}
