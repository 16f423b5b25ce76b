import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// One column heading of a wide table: the label (primary when the table sorts by it), the sort
// arrow of a sortable column and the filter funnel of a filterable one. Tapping a sortable
// label sorts; the funnel asks for the column's filter popup. Both are reached by Tab and act on
// Enter.
Item {
    id: heading

    required property int column
    required property string label
    required property bool sortable
    required property bool filterable
    required property bool numeric
    required property int sortDirection
    required property bool filterActive
    required property real columnWidth
    property WideEntityTableController controller

    signal filterRequested(int column, Item anchor)

    readonly property real iconsWidth: (sortable ? 4 + 13 : 0) + (filterable ? 2 + 20 : 0)

    objectName: "heading" + column
    width: columnWidth
    height: 44
    // A column that gave way below its icons' width keeps them inside it, off its neighbour.
    clip: 2 * heading.inset + heading.iconsWidth > heading.width

    // Every heading is inset by 12 at its start (at its end when numeric), where its cells' texts
    // start.
    readonly property real inset: 12

    // The label and its arrow sort; the funnel keeps its own taps. Tab reaches a sortable
    // heading, and Enter or Space sorts as a tap does. It comes before the row of label and
    // funnel, so Tab reaches the label before the funnel, in reading order.
    MouseArea {
        id: sortArea
        objectName: "sortArea"
        enabled: heading.sortable
        activeFocusOnTab: heading.sortable
        x: content.x
        width: text.width + (heading.sortable ? 4 + 13 : 0)
        height: parent.height
        cursorShape: Qt.PointingHandCursor
        onClicked: heading.controller.tapHeading(heading.column)
        Keys.onReturnPressed: heading.controller.tapHeading(heading.column)
        Keys.onEnterPressed: heading.controller.tapHeading(heading.column)
        Keys.onSpacePressed: heading.controller.tapHeading(heading.column)

        FocusRing {
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            anchors.leftMargin: -4
            anchors.rightMargin: -4
            shapeRadius: 4
            shown: sortArea.activeFocus
        }
    }

    Row {
        id: content
        x: heading.numeric ? heading.width - width - heading.inset : heading.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Label {
            id: text
            objectName: "headingLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth,
                            Math.max(0, heading.width - 2 * heading.inset - heading.iconsWidth))
            text: heading.label
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            lineHeight: 1
            color: heading.sortDirection !== 0 ? Theme.colorScheme.primary
                                               : Theme.semantic.textSecondary

            ElisionTip {}
        }
        Item {
            visible: heading.sortable
            width: 4 + 13
            height: 13
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                objectName: "sortIcon"
                x: 4
                size: 13
                name: heading.sortDirection > 0 ? "arrow_upward"
                      : heading.sortDirection < 0 ? "arrow_downward" : "unfold_more"
                color: heading.sortDirection !== 0 ? Theme.colorScheme.primary
                                                   : Theme.semantic.textTertiary
            }
        }
        Item {
            visible: heading.filterable
            width: 2 + 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            AbstractButton {
                id: funnel
                objectName: "filterFunnel"
                x: 2
                width: 20
                height: 20
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: S.filterTooltip
                // Tab reaches it; a click leaves the focus where it is.
                focusPolicy: Qt.TabFocus
                onClicked: heading.filterRequested(heading.column, funnel)
                Keys.onReturnPressed: heading.filterRequested(heading.column, funnel)
                Keys.onEnterPressed: heading.filterRequested(heading.column, funnel)
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        size: 13
                        name: "filter_alt"
                        filled: heading.filterActive
                        color: heading.filterActive ? Theme.colorScheme.primary
                                                    : Theme.semantic.textTertiary
                    }
                }
                // The ring beside the state layer, not in it: the layer's opacity would fade it.
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.iconColor
                        opacity: funnel.down ? 0.12 : funnel.hovered || funnel.activeFocus ? 0.08 : 0
                    }
                    FocusRing {
                        anchors.margins: -2
                        shown: funnel.activeFocus
                        shapeRadius: parent.width / 2
                    }
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }
}
