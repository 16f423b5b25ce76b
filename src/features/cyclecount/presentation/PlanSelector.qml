import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The count plan selector: a drop-down labelled "Count plan" over the plans in progress. It
// shows the plan the page holds, never one it picked itself. A long plan name is cut in its
// middle, so the plan's number and its progress "(7/12)" stay in sight.
HeldChoiceBox {
    id: selector

    property CycleCountPageController controller

    objectName: "countPlan"
    label: S.countSelectPlan
    choiceElide: Text.ElideMiddle
    model: selector.controller ? selector.controller.planLabels : []
    chosen: selector.controller ? selector.controller.selectedPlanIndex : -1
    onActivated: index => selector.controller.choosePlan(index)
}
