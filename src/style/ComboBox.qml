pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A drop-down in the look of a text field: the filled, rounded box with the choice on one line
// and an arrow at its end; the choices open in a pop-up like the menus'. With a `label`, the label
// stands small above the choice. Texts are plain; a choice cut short shows whole in a tool tip.
// Keys: Up/Down step through the choices, Space or Enter opens them, Esc closes them. A click
// leaves the keyboard focus where it is (a scan field keeps it); Tab reaches the box.
// The page binds `currentIndex` to what it holds and takes a choice from `activated`.
T.ComboBox {
    id: control

    property string label
    // Where a choice too long for the box is cut (the box and its pop-up alike).
    property int choiceElide: Text.ElideRight
    // Set while the Enter that opened the choices is still down: its release must not choose.
    property bool openedByEnter: false

    readonly property color idleBorderColor: Theme.isDark ? Theme.input.enabledBorderColor
                                                          : Theme.semantic.hairline

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: Theme.input.contentPadding
    rightPadding: Theme.input.contentPadding + 28
    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
    focusPolicy: Qt.TabFocus
    Accessible.name: control.label !== "" ? control.label + " " + control.displayText : control.displayText

    // A closed box takes Enter as it takes Space; the release of that Enter is swallowed, or the
    // box would close again at once, choosing the highlighted entry.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !control.popup.visible) {
            control.openedByEnter = true;
            control.popup.open();
            event.accepted = true;
        }
    }
    Keys.onReleased: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && control.openedByEnter) {
            control.openedByEnter = false;
            event.accepted = true;
        }
    }

    // One choice of the pop-up; a click or Enter on the highlighted one chooses it. A click only
    // announces the choice (`activated`): the page's binding of `currentIndex` shows it, and an
    // assignment here would undo that binding.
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
            control.popup.close();
            control.activated(choice.index);
        }
        contentItem: Text {
            text: control.textRole ? choice.modelData[control.textRole] : choice.modelData
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: control.choiceElide
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            font.weight: control.currentIndex === choice.index ? Font.Medium : Font.Normal
            color: control.currentIndex === choice.index ? Theme.colorScheme.primary
                                                         : Theme.colorScheme.onSurface

            ElisionTip {}
        }
        background: Rectangle {
            color: choice.highlighted || choice.down ? Theme.semantic.fillGray : "transparent"
            // The entry Enter chooses, when the pointer is not the one that marked it: the
            // grey fill alone hardly stands out from the list. Inside the row, where the list
            // does not clip it.
            FocusRing {
                anchors.margins: 2
                shown: choice.highlighted && !choice.hovered
            }
        }
    }

    delegate: Choice {}

    indicator: AppIcon {
        x: control.width - width - 8
        y: (control.height - height) / 2
        name: "arrow_drop_down"
        color: Theme.input.hintColor
    }

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            Text {
                width: parent.width
                visible: control.label !== ""
                text: control.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.input.hintColor

                ElisionTip {}
            }
            Text {
                width: parent.width
                text: control.displayText
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: control.choiceElide
                font: control.font
                color: control.currentIndex < 0 ? Theme.input.hintColor : Theme.colorScheme.onSurface

                ElisionTip {}
            }
        }
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: control.label !== "" ? 52 : 48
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
