import QtQuick
import Tarvolt

// The frame of the standalone pages above the shell (profile, multi-factor settings,
// notifications). Pages are built into contentItem.
Item {
    id: frame

    property PageEntry entry: null
    readonly property Item contentItem: framed.contentItem

    WmsShellFrame {
        id: framed
        anchors.fill: parent
        router: frame.entry ? frame.entry.router : null
        location: frame.entry ? frame.entry.location : ""
    }
}
