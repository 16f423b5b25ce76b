import QtQuick
import QtQuick.Templates as T
import QtQuick.Shapes
import Tarvolt

// A circular activity indicator: a turning arc that fills the indicator's box (32 when nothing
// sets its size) in `color`, the theme's indicator colour unless the page asks for another (the
// on-primary colour on a filled button).
T.BusyIndicator {
    id: control

    property color color: Theme.progressIndicator.color
    // The arc's square: the content box's shorter side, centred in it.
    readonly property real arcSide: Math.max(0, Math.min(availableWidth, availableHeight))
    readonly property real arcStroke: Math.max(1.5, arcSide / 10)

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
            strokeColor: control.color
            strokeWidth: control.arcStroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: control.availableWidth / 2
                centerY: control.availableHeight / 2
                radiusX: Math.max(0, (control.arcSide - control.arcStroke) / 2)
                radiusY: Math.max(0, (control.arcSide - control.arcStroke) / 2)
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
