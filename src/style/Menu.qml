import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A pop-up menu: corner radius 12, lifted by a soft shadow.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 0
    verticalPadding: 8
    overlap: 1

    delegate: MenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding
                                     > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
    }

    background: Item {
        implicitWidth: 180
        implicitHeight: 40
        // Elevation 4: two offset translucent layers under the menu.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -4
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            radius: Theme.popupMenu.radius + 2
            color: Theme.popupMenu.shadowColor
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.popupMenu.radius
            color: Theme.popupMenu.color
            border.width: 1
            border.color: Theme.semantic.hairline
        }
    }

    T.Overlay.modal: Rectangle {
        color: "transparent"
    }
}
