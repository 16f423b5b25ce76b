pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// A drop-down field (the style has no combo box): its label over the chosen entry, opening the
// list of entries; `hint` stands in while nothing is chosen. Choosing one emits `chosen`.
Control {
    id: field

    property string label
    property string hint
    property var labels: []
    property int currentIndex: -1
    property string choicePrefix: "choice"

    signal chosen(int index)

    readonly property string currentLabel: field.currentIndex >= 0 && field.currentIndex < field.labels.length
                                           ? field.labels[field.currentIndex] : ""

    implicitHeight: field.label !== "" ? 52 : 40
    implicitWidth: 240
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: field.label + " " + field.currentLabel

    Keys.onSpacePressed: menu.open()
    Keys.onReturnPressed: menu.open()

    background: Rectangle {
        radius: Theme.input.borderRadius
        color: Theme.input.fillColor
        border.width: Theme.input.borderWidth
        border.color: field.activeFocus || menu.visible ? Theme.input.focusedBorderColor
                                                       : Theme.input.enabledBorderColor
    }

    contentItem: RowLayout {
        spacing: 4
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            spacing: 0
            Text {
                textFormat: Text.PlainText
                visible: field.label !== ""
                text: field.label
                font.pixelSize: 12
                color: Theme.input.hintColor
            }
            Text {
                objectName: field.choicePrefix + "Current"
                Layout.fillWidth: true
                text: field.currentLabel !== "" ? field.currentLabel : field.hint
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 14
                color: field.currentLabel !== "" ? Theme.colorScheme.onSurface : Theme.input.hintColor

                ElisionTip {}
            }
        }
        AppIcon {
            Layout.rightMargin: 8
            name: "arrow_drop_down"
            color: Theme.input.hintColor
        }
    }

    TapHandler {
        onTapped: menu.open()
    }

    Menu {
        id: menu
        y: field.height
        width: field.width

        Repeater {
            model: field.labels
            delegate: MenuItem {
                id: choice
                required property string modelData
                required property int index
                objectName: field.choicePrefix + index
                width: menu.width
                text: choice.modelData
                checkable: true
                checked: field.currentIndex === choice.index
                onTriggered: field.chosen(choice.index)
                contentItem: Text {
                    text: choice.modelData
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                    color: Theme.colorScheme.onSurface

                    ElisionTip {}
                }
            }
        }
    }
}
