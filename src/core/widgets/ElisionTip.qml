import QtQuick
import QtQuick.Controls

// Put inside an eliding text (its parent): while the text is cut and the pointer rests on it, a tool tip
// shows the whole text. It is the window's one shared tool tip, made the first time one is shown: a
// page holds many eliding texts, and a tool tip of its own for each would be built with the page
// and hardly ever shown.
Item {
    id: tip

    readonly property Text label: tip.parent as Text

    anchors.fill: parent

    ToolTip.visible: hover.hovered && tip.label !== null && tip.label.truncated
    ToolTip.delay: 500
    ToolTip.text: tip.label !== null ? tip.label.text : ""

    HoverHandler {
        id: hover
        enabled: tip.label !== null && tip.label.truncated
    }
}
