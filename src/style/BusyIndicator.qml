import QtQuick
import QtQuick.Templates as T
import QtQuick.Shapes
import Tarvolt

// A circular activity indicator: a turning arc in the indicator colour.
T.BusyIndicator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 4

    contentItem: Shape {
        implicitWidth: 32
        implicitHeight: 32
        opacity: control.running ? 1 : 0
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: Theme.progressIndicator.color
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 16
                centerY: 16
                radiusX: 14
                radiusY: 14
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            running: control.running && control.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
