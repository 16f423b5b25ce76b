import QtQuick
import QtQuick.Controls

// Put inside an eliding text (its parent): while the text is cut and the pointer rests on it, a tool tip
// shows the whole text.
Item {
    id: tip

    readonly property Text label: tip.parent as Text

    anchors.fill: parent

    HoverHandler {
        id: hover
        enabled: tip.label !== null && tip.label.truncated
    }
    ToolTip {
        visible: hover.hovered && tip.label !== null && tip.label.truncated
        delay: 500
        text: tip.label !== null ? tip.label.text : ""
    }
}
