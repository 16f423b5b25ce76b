import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A switch: a 52 × 32 track, primary when on with a 24 thumb in onPrimary; outlined when off with
// a 16 thumb in the outline colour.
T.Switch {
    id: control

    // A click leaves the keyboard focus where it is (a scan field keeps it, so a scanner's Enter
    // never presses what the mouse chose); Tab still reaches the control.
    focusPolicy: Qt.TabFocus

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 12
    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        opacity: control.enabled ? 1 : 0.38
        color: control.checked ? Theme.colorScheme.primary : Theme.colorScheme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.colorScheme.outline

        Rectangle {
            property real size: control.down ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - (parent.height - width) / 2
                               : (parent.height - width) / 2
            color: control.checked ? Theme.colorScheme.onPrimary : Theme.colorScheme.onSurfaceVariant
            Behavior on x { NumberAnimation { duration: 120 } }
            Behavior on size { NumberAnimation { duration: 120 } }
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: Theme.colorScheme.onSurface
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // Enter and Return flip the focused switch as Space does.
    Keys.onReturnPressed: control.pressByKey()
    Keys.onEnterPressed: control.pressByKey()

    function pressByKey() {
        if (!control.enabled)
            return;
        control.toggle();
        control.toggled();
        control.clicked();
    }
}
