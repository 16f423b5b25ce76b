import QtQuick
import Tarvolt

// A single-column page body: the full width on a narrow window (below 600), else at most
// `maxWidth` wide and centred in the space the page gives it. The child fills the box's height.
Item {
    id: pageBody

    default property Item child: null
    property real maxWidth: 720
    property real windowWidth: Window.width

    readonly property bool limited: WidgetRules.limitsPageBody(windowWidth)

    function placeChild() {
        if (!pageBody.child)
            return;
        pageBody.child.parent = box;
        pageBody.child.anchors.fill = box;
    }
    onChildChanged: placeChild()
    Component.onCompleted: placeChild()

    Item {
        id: box
        objectName: "pageBodyBox"
        width: pageBody.limited ? Math.min(pageBody.maxWidth, pageBody.width) : pageBody.width
        height: pageBody.height
        x: (pageBody.width - width) / 2
    }
}
