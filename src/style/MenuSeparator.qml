import QtQuick
import QtQuick.Templates as T
import Tarvolt

T.MenuSeparator {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    verticalPadding: 4
    contentItem: Rectangle {
        implicitWidth: 180
        implicitHeight: Theme.divider.thickness
        color: Theme.divider.color
    }
}
