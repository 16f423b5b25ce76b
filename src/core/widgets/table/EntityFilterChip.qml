import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// A compact chip of one active filter value: its text and a delete button.
Rectangle {
    id: chip

    property alias text: label.text

    signal deleted

    implicitWidth: label.implicitWidth + remove.implicitWidth + 10 + 2
    implicitHeight: 28
    radius: height / 2
    color: Theme.chip.backgroundColor
    border.width: Theme.chip.borderWidth
    border.color: Theme.chip.borderColor

    Label {
        id: label
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 12
        lineHeight: 1
    }
    ToolButton {
        id: remove
        objectName: "chipDelete"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        padding: 4
        icon.source: WidgetRules.icon("close")
        icon.width: 14
        icon.height: 14
        background.implicitWidth: 22
        background.implicitHeight: 22
        onClicked: chip.deleted()
    }
}
