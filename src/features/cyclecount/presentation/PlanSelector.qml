import QtQuick
import QtQuick.Controls
import Tarvolt
import TarvoltStyle

// The count plan selector: a drop-down labelled "Count plan" over the plans in progress.
ComboBox {
    id: selector

    property CycleCountPageController controller

    objectName: "countPlan"
    label: S.countSelectPlan
    model: selector.controller ? selector.controller.planLabels : []
    currentIndex: selector.controller ? selector.controller.selectedPlanIndex : -1
    onActivated: index => selector.controller.choosePlan(index)
}
