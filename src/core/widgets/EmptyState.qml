import QtQuick
import TarvoltStyle
import Tarvolt

// Nothing to show: centred, a grey disc with the icon, the message below it and an optional
// action below that. Its greys are its own, not the colour scheme's.
Item {
    id: empty

    property string message
    property string iconName: "inbox"
    property Item action: null

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    onActionChanged: {
        if (action)
            action.parent = actionSlot;
    }
    Component.onCompleted: {
        if (action)
            action.parent = actionSlot;
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, empty.width - 64)
        spacing: 16

        Rectangle {
            objectName: "emptyDisc"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F2F3F5"
            AppIcon {
                anchors.centerIn: parent
                name: empty.iconName
                size: 32
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.35) : "#B4BCCC"
            }
        }
        Text {
            objectName: "emptyMessage"
            width: Math.min(implicitWidth, empty.width - 64)
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.5) : "#86909C"
        }
        Item {
            id: actionSlot
            visible: empty.action !== null
            anchors.horizontalCenter: parent.horizontalCenter
            width: empty.action ? empty.action.width : 0
            height: empty.action ? empty.action.height : 0
        }
    }
}
