pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A drop-down in the look of a text field: the filled, rounded box with the choice on one line
// and an arrow at its end; the choices open in a pop-up like the menus'. Texts are plain.
T.ComboBox {
    id: control

    readonly property color idleBorderColor: Theme.isDark ? Theme.input.enabledBorderColor
                                                          : Theme.semantic.hairline

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: Theme.input.contentPadding
    rightPadding: Theme.input.contentPadding + 28
    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize

    // One choice of the pop-up; a click or Enter on the highlighted one chooses it.
    component Choice: T.ItemDelegate {
        id: choice
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 40
        leftPadding: 16
        rightPadding: 16
        highlighted: control.highlightedIndex === choice.index
        onClicked: {
            control.currentIndex = choice.index;
            control.activated(choice.index);
            control.popup.close();
        }
        contentItem: Text {
            text: control.textRole ? choice.modelData[control.textRole] : choice.modelData
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            font.weight: control.currentIndex === choice.index ? Font.Medium : Font.Normal
            color: control.currentIndex === choice.index ? Theme.colorScheme.primary
                                                         : Theme.colorScheme.onSurface
        }
        background: Rectangle {
            color: choice.highlighted || choice.down ? Theme.semantic.fillGray : "transparent"
        }
    }

    delegate: Choice {}

    indicator: AppIcon {
        x: control.width - width - 8
        y: (control.height - height) / 2
        name: "arrow_drop_down"
        color: Theme.input.hintColor
    }

    contentItem: Text {
        text: control.displayText
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: control.font
        color: control.currentIndex < 0 ? Theme.input.hintColor : Theme.colorScheme.onSurface
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 48
        radius: Theme.input.borderRadius
        color: Theme.input.fillColor
        opacity: control.enabled ? 1 : 0.6
        border.width: Theme.input.borderWidth
        border.color: control.activeFocus || control.popup.visible ? Theme.input.focusedBorderColor
                                                                   : control.idleBorderColor
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        topPadding: 8
        bottomPadding: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.model
            delegate: Choice {}
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }

        background: Item {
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
    }
}
