import QtQuick
import QtQuick.Controls.impl
import Tarvolt

// A Material icon by name ("dashboard", "cloud_off", ...), outlined or filled, tinted with
// `color`. Only the icons in assets/icons/material are available.
Item {
    id: icon

    property string name
    property bool filled: false
    property int size: 24
    property color color: Theme.iconColor

    implicitWidth: size
    implicitHeight: size

    IconImage {
        id: image
        anchors.fill: parent
        sourceSize.width: icon.size
        sourceSize.height: icon.size
        color: icon.color

        // Set once the name and the fill have both settled: they often change together (a task
        // becomes counted), and a file named from one new and one old value does not exist.
        Binding {
            target: image
            property: "source"
            delayed: true
            value: icon.name === "" ? ""
                                    : "qrc:/TarvoltStyle/icons/material/"
                                      + (icon.filled ? "filled/" : "outlined/") + icon.name + ".svg"
        }
    }
}
