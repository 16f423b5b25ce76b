import QtQuick
import QtQuick.Controls

// Put inside an eliding text: while the text is cut and the pointer rests on it, a tool tip
// shows the whole text.
Item {
    id: tip

    required property Text label

    anchors.fill: parent

    HoverHandler {
        id: hover
        enabled: tip.label.truncated
    }
    ToolTip {
        visible: hover.hovered && tip.label.truncated
        delay: 500
        text: tip.label.text
    }
}
