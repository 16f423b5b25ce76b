import QtQuick

// Makes one object of `component` inside itself, sized to it, and a new one when the component
// changes. It stands where a Loader would: Qt 6.4's Loader refuses the components of a file
// that binds its components (`pragma ComponentBehavior: Bound`), which the pages' files do.
Item {
    id: host

    property Component component: null
    readonly property Item item: made

    property Item made: null
    property bool completed: false

    implicitWidth: made ? made.implicitWidth : 0
    implicitHeight: made ? made.implicitHeight : 0

    function rebuild() {
        if (made)
            made.destroy();
        made = null;
        if (!component)
            return;
        const object = component.createObject(host);
        if (!object)
            return;
        object.width = Qt.binding(() => host.width);
        object.height = Qt.binding(() => host.height);
        made = object;
    }

    onComponentChanged: if (completed) rebuild()
    Component.onCompleted: {
        completed = true;
        rebuild();
    }
}
