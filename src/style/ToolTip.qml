import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A plain tooltip: 12 text on the inverse surface, corner radius 4.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 6
    horizontalPadding: 8
    verticalPadding: 4
    delay: 500
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    font.pixelSize: Theme.textTheme.bodySmall.pixelSize

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.colorScheme.inverseOnSurface
    }

    background: Rectangle {
        implicitHeight: 24
        radius: 4
        color: Theme.colorScheme.inverseSurface
    }
}
