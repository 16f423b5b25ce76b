import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import Tarvolt

// A menu row: 14 text, the icon in the menu's icon colour, a grey fill under the pointer.
T.MenuItem {
    id: control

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
    }
}
