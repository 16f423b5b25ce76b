import QtQuick
import Tarvolt

// A hairline: horizontal by default, `vertical` for a column separator.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? Theme.divider.thickness : 0
    implicitHeight: vertical ? 0 : Theme.divider.thickness
    color: Theme.divider.color
}
