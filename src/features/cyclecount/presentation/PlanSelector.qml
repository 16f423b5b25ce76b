pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The count plan selector: a field labelled "Count plan" showing the selected plan on one line,
// which opens the list of the plans in progress.
Control {
    id: selector

    property CycleCountPageController controller

    implicitHeight: 52
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    readonly property string currentLabel: selector.controller && selector.controller.selectedPlanIndex >= 0
                                           ? selector.controller.planLabels[selector.controller.selectedPlanIndex] : ""

    Accessible.name: S.countSelectPlan + " " + selector.currentLabel

    Keys.onSpacePressed: menu.open()
    Keys.onReturnPressed: menu.open()

    background: Rectangle {
        radius: Theme.input.borderRadius
        color: Theme.input.fillColor
        border.width: Theme.input.borderWidth
        border.color: selector.activeFocus || menu.visible ? Theme.input.focusedBorderColor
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
                text: S.countSelectPlan
                font.pixelSize: 12
                color: Theme.input.hintColor
            }
            Text {
                objectName: "countPlanCurrent"
                Layout.fillWidth: true
                text: selector.currentLabel
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                color: Theme.colorScheme.onSurface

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
        objectName: "countPlanMenu"
        y: selector.height
        width: selector.width

        Repeater {
            model: selector.controller ? selector.controller.planLabels : []
            delegate: MenuItem {
                id: choice
                required property string modelData
                required property int index
                objectName: "countPlanChoice" + index
                width: menu.width
                text: choice.modelData
                checkable: true
                checked: selector.controller && selector.controller.selectedPlanIndex === choice.index
                onTriggered: selector.controller.choosePlan(choice.index)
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
