import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The count plan selector: a drop-down labelled "Count plan" over the plans in progress. It
// shows the plan the page holds, never one it picked itself.
HeldChoiceBox {
    id: selector

    property CycleCountPageController controller

    objectName: "countPlan"
    label: S.countSelectPlan
    model: selector.controller ? selector.controller.planLabels : []
    chosen: selector.controller ? selector.controller.selectedPlanIndex : -1
    onActivated: index => selector.controller.choosePlan(index)
}
