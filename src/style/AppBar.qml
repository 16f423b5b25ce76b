import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvolt

// The app bar of a page: flat, a hairline at the bottom, the title centred in 16/600. `canGoBack`
// shows a back arrow that emits backClicked; `actions` go to the right.
T.ToolBar {
    id: control

    property string title
    property bool canGoBack: false
    default property alias actions: trailing.data

    signal backClicked

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: 56

    ToolButton {
        id: back
        visible: control.canGoBack
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        icon.source: "qrc:/TarvoltStyle/icons/material/outlined/arrow_back.svg"
        icon.color: Theme.appBar.iconColor
        onClicked: control.backClicked()
    }
    Text {
        x: Theme.appBar.centerTitle ? (control.availableWidth - width) / 2
                                    : (control.canGoBack ? back.width : 0) + Theme.appBar.titleSpacing
        width: Math.min(implicitWidth, control.availableWidth - 2 * Math.max(back.width, trailing.width) - 32)
        anchors.verticalCenter: parent.verticalCenter
        text: control.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Theme.appBar.titleSize
        font.weight: Theme.appBar.titleWeight
        color: Theme.appBar.titleColor
    }
    RowLayout {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }

    background: Rectangle {
        color: Theme.appBar.backgroundColor
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.appBar.bottomBorderWidth
            color: Theme.appBar.bottomBorderColor
        }
    }
}
