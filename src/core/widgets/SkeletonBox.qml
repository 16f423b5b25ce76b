import QtQuick
import Tarvolt

// A grey stand-in for content that is loading, with a shimmer sweeping over it. Every box follows
// the one ShimmerClock, so all boxes on screen sweep together; a hidden box lets the clock rest. Without a width it is as wide as
// its parent.
Rectangle {
    id: box

    readonly property color base: Theme.isDark ? "#2A2B30" : "#EAECEF"
    readonly property color highlight: Theme.isDark ? "#35363B" : "#F7F8FA"
    // Where the highlight's centre is, from before the left edge to past the right one.
    readonly property real centre: ShimmerClock.phase * 1.6 - 0.3

    function shade(position) {
        const t = Math.max(0, 1 - Math.abs(position - box.centre) / 0.3);
        return Qt.rgba(base.r + (highlight.r - base.r) * t, base.g + (highlight.g - base.g) * t,
                       base.b + (highlight.b - base.b) * t, 1);
    }
    function stopAt(offset) {
        return Math.min(1, Math.max(0, box.centre + offset));
    }

    width: parent ? parent.width : 0
    height: 14
    radius: 6
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: box.shade(0) }
        GradientStop { position: box.stopAt(-0.3); color: box.shade(box.stopAt(-0.3)) }
        GradientStop { position: box.stopAt(0); color: box.shade(box.stopAt(0)) }
        GradientStop { position: box.stopAt(0.3); color: box.shade(box.stopAt(0.3)) }
        GradientStop { position: 1; color: box.shade(1) }
    }

    // Whether this box keeps the clock running: only while it is shown, so skeletons that a
    // loaded page keeps hidden cost nothing.
    property bool sweeping: false
    function followVisibility() {
        if (box.visible === box.sweeping)
            return;
        box.sweeping = box.visible;
        if (box.sweeping)
            ShimmerClock.attach();
        else
            ShimmerClock.detach();
    }
    onVisibleChanged: followVisibility()
    Component.onCompleted: followVisibility()
    Component.onDestruction: {
        if (box.sweeping)
            ShimmerClock.detach();
    }
}
