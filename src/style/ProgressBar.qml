import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A linear progress bar: the indicator colour on its track, 4 high; an indeterminate bar runs a
// segment across the track.
T.ProgressBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    // Where the indeterminate segment is: 0 just left of the track, 1 just past its end.
    property real runPhase

    NumberAnimation on runPhase {
        running: control.indeterminate && control.visible
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
        clip: true

        Rectangle {
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: Theme.progressIndicator.color
        }
        Rectangle {
            visible: control.indeterminate
            x: (control.runPhase * 1.4 - 0.4) * parent.width
            width: parent.width * 0.4
            height: parent.height
            radius: height / 2
            color: Theme.progressIndicator.color
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: height / 2
        color: Theme.progressIndicator.linearTrackColor
    }
}
