pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The start screen: the coloured head, the quick entries to the warehouse screens, the key
// figures, the stock aging, the movement trend and the low-stock list. Pulling the page down (or
// F5) loads it again; a failed load offers a retry.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property DashboardPageController controller: entry ? entry.holder as DashboardPageController : null
    readonly property DashboardCubit cubit: controller ? controller.cubit : null
    readonly property int body: controller ? controller.body : PagePhase.Loading
    // The loaded page's sections, once built (buildSections).
    property Item sections: null

    function goTo(route: string) {
        if (page.entry)
            page.entry.router.go(route);
    }
    function pushPage(route: string) {
        if (page.entry)
            page.entry.router.push(route);
    }
    // Made by createObject: Qt 6.4's Loader cannot build a component bound to its file.
    function buildSections() {
        if (page.body === PagePhase.Ready && !page.sections)
            page.sections = sectionsComponent.createObject(sectionHost) as Item;
    }

    onBodyChanged: page.buildSections()
    Component.onCompleted: page.buildSections()

    color: Theme.scaffoldBackgroundColor

    // One key figure: its label over its value.
    component MetricCell: Column {
        id: cell
        property string label
        property string value
        topPadding: 12
        bottomPadding: 12
        leftPadding: 16
        rightPadding: 16
        spacing: 6
        Text {
            width: cell.width - 32
            text: cell.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textSecondary

            ElisionTip {}
        }
        Text {
            width: cell.width - 32
            text: cell.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.headlineSmall.pixelSize
            font.bold: true
            color: Theme.colorScheme.onSurface

            ElisionTip {}
        }
    }

    component Hairline: Rectangle {
        color: Theme.semantic.hairline
    }

    component SectionCard: OrvaneCard {
        Layout.fillWidth: true
        marginVertical: 0
    }

    component SectionTitle: SectionHeader {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
    }

    Flickable {
        id: list
        objectName: "dashboardList"
        anchors.fill: parent
        contentWidth: width
        // Always pullable, also when everything fits (without a scroll bar then).
        contentHeight: Math.max(head.height + body.height - 24, height)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        DashboardHeader {
            id: head
            width: list.width
            badgeText: page.controller.badgeText
            onNotificationsRequested: page.pushPage("/notifications")
            onProfileRequested: page.pushPage("/profile")
        }

        PageBody {
            id: body
            objectName: "dashboardBody"
            // The first card overlaps the lower part of the head.
            y: head.height - 24
            width: list.width
            height: content.implicitHeight
            maxWidth: 760

            ColumnLayout {
                id: content
                spacing: 16

                // The placeholder while loading.
                ColumnLayout {
                    objectName: "dashboardSkeleton"
                    visible: page.body === PagePhase.Loading
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 16
                    Repeater {
                        model: [150, 120, 160]
                        delegate: SkeletonCard {
                            required property int modelData
                            Layout.fillWidth: true
                            Layout.preferredHeight: modelData
                        }
                    }
                }

                ErrorState {
                    objectName: "dashboardFailure"
                    visible: page.body === PagePhase.Failure
                    Layout.fillWidth: true
                    Layout.preferredHeight: 360
                    onRetry: {
                        if (page.cubit)
                            page.cubit.reload();
                    }
                }

                // The sections of the loaded page, built when it first has its figures (the
                // skeleton stands in for them until then): a page that opens builds no more than
                // it shows.
                ColumnLayout {
                    id: sectionHost
                    visible: page.body === PagePhase.Ready
                    Layout.fillWidth: true
                }

                Item {
                    Layout.preferredHeight: 8
                    Layout.fillWidth: true
                }
            }
        }
    }

    // The sections, made into sectionHost by buildSections.
    Component {
        id: sectionsComponent
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

                            SectionCard {
                                objectName: "entryGrid"
                                visible: page.body === PagePhase.Ready
                                Grid {
                                    id: grid
                                    readonly property int cells: page.controller.gridColumns(width)
                                    readonly property real tileWidth: (width - columnSpacing * (cells - 1)) / cells
                                    width: parent.width
                                    columns: cells
                                    rowSpacing: 16
                                    columnSpacing: 4
                                    Repeater {
                                        model: page.controller.entries
                                        delegate: Item {
                                            id: tile
                                            required property string labelKey
                                            required property string icon
                                            required property string route
                                            required property color tint
                                            required property int index
                                            objectName: "entryTile" + index
                                            width: grid.tileWidth
                                            height: grid.tileWidth / page.controller.tileAspect(grid.cells)
                                            activeFocusOnTab: true
                                            // A label cut short shows whole in a tool tip.
                                            ToolTip.visible: tileTouch.containsMouse && tileLabel.truncated
                                            ToolTip.delay: 500
                                            ToolTip.text: tileLabel.text
                                            Keys.onReturnPressed: page.goTo(tile.route)
                                            Keys.onEnterPressed: page.goTo(tile.route)
                                            Keys.onSpacePressed: page.goTo(tile.route)

                                            Rectangle {
                                                anchors.fill: parent
                                                radius: 10
                                                color: Theme.colorScheme.onSurface
                                                opacity: tileTouch.pressed ? 0.08 : tileTouch.containsMouse ? 0.04 : 0
                                            }
                                            FocusRing {
                                                anchors.margins: 0
                                                shapeRadius: 10
                                                shown: tile.activeFocus
                                            }
                                            Column {
                                                anchors.centerIn: parent
                                                width: parent.width
                                                spacing: 6
                                                Rectangle {
                                                    anchors.horizontalCenter: parent.horizontalCenter
                                                    width: 40
                                                    height: 40
                                                    radius: 10
                                                    color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.12)
                                                    AppIcon {
                                                        anchors.centerIn: parent
                                                        name: tile.icon
                                                        size: 22
                                                        color: tile.tint
                                                    }
                                                }
                                                Text {
                                                    id: tileLabel
                                                    width: parent.width
                                                    horizontalAlignment: Text.AlignHCenter
                                                    text: S.fmt.byKey(tile.labelKey, [])
                                                    textFormat: Text.PlainText
                                                    // Two lines where a name is long
                                                    // ("Loading / Handover" on a narrow tile).
                                                    wrapMode: Text.Wrap
                                                    elide: Text.ElideRight
                                                    maximumLineCount: 2
                                                    font.pixelSize: 11
                                                    color: Theme.semantic.textSecondary

                                                    ElisionTip {}
                                                }
                                            }
                                            MouseArea {
                                                id: tileTouch
                                                anchors.fill: parent
                                                hoverEnabled: true
                                                cursorShape: Qt.PointingHandCursor
                                                onClicked: page.goTo(tile.route)
                                            }
                                        }
                                    }
                                }
                            }

                            ColumnLayout {
                                visible: page.body === PagePhase.Ready
                                Layout.fillWidth: true
                                spacing: 0
                                SectionTitle {
                                    title: S.inventoryOverview
                                }
                                SectionCard {
                                    id: figuresCard
                                    objectName: "figuresCard"
                                    padding: 0
                                    readonly property bool oneRow: width - 2 * marginHorizontal >= 600
                                    readonly property list<string> labels: [S.metricWarehouses, S.metricSkus,
                                        S.metricTotalQuantity, S.metricMovements]
                                    Column {
                                        width: parent.width
                                        Row {
                                            visible: figuresCard.oneRow
                                            width: parent.width
                                            Repeater {
                                                model: 4
                                                delegate: Row {
                                                    id: wideCell
                                                    required property int index
                                                    Hairline {
                                                        visible: wideCell.index > 0
                                                        width: 1
                                                        height: 36
                                                        anchors.verticalCenter: parent.verticalCenter
                                                    }
                                                    MetricCell {
                                                        width: (figuresCard.width - 2 * figuresCard.marginHorizontal - 3) / 4
                                                        label: figuresCard.labels[wideCell.index]
                                                        value: page.controller.figures[wideCell.index] ?? ""
                                                    }
                                                }
                                            }
                                        }
                                        Repeater {
                                            model: figuresCard.oneRow ? 0 : 2
                                            delegate: Column {
                                                id: pair
                                                required property int index
                                                width: parent.width
                                                Row {
                                                    width: parent.width
                                                    MetricCell {
                                                        width: (pair.width - 1) / 2
                                                        label: figuresCard.labels[2 * pair.index]
                                                        value: page.controller.figures[2 * pair.index] ?? ""
                                                    }
                                                    Hairline {
                                                        width: 1
                                                        height: 36
                                                        anchors.verticalCenter: parent.verticalCenter
                                                    }
                                                    MetricCell {
                                                        width: (pair.width - 1) / 2
                                                        label: figuresCard.labels[2 * pair.index + 1]
                                                        value: page.controller.figures[2 * pair.index + 1] ?? ""
                                                    }
                                                }
                                                Hairline {
                                                    width: parent.width
                                                    height: 1
                                                }
                                            }
                                        }
                                    }
                                }
                            }

                            ColumnLayout {
                                objectName: "agingSection"
                                visible: page.body === PagePhase.Ready && page.controller.agingVisible
                                Layout.fillWidth: true
                                spacing: 0
                                SectionTitle {
                                    title: S.agingTitle
                                }
                                SectionCard {
                                    Row {
                                        width: parent.width
                                        Repeater {
                                            model: page.controller.aging
                                            delegate: Column {
                                                id: bucket
                                                required property string quantityText
                                                required property string labelKey
                                                required property color tint
                                                width: parent.width / 5
                                                spacing: 3
                                                Text {
                                                    width: parent.width
                                                    horizontalAlignment: Text.AlignHCenter
                                                    text: bucket.quantityText
                                                    textFormat: Text.PlainText
                                                    elide: Text.ElideRight
                                                    color: bucket.tint
                                                    font.pixelSize: 17
                                                    font.bold: true
                                                    lineHeight: 1.1

                                                    ElisionTip {}
                                                }
                                                Text {
                                                    width: parent.width
                                                    horizontalAlignment: Text.AlignHCenter
                                                    text: S.fmt.byKey(bucket.labelKey, [])
                                                    textFormat: Text.PlainText
                                                    maximumLineCount: 1
                                                    fontSizeMode: Text.HorizontalFit
                                                    minimumPixelSize: 7
                                                    font.pixelSize: 11
                                                    color: Theme.semantic.textTertiary
                                                }
                                            }
                                        }
                                    }
                                }
                            }

                            ColumnLayout {
                                objectName: "trendSection"
                                visible: page.body === PagePhase.Ready && page.controller.trendVisible
                                Layout.fillWidth: true
                                spacing: 0
                                SectionTitle {
                                    title: S.trendTitle
                                    trailing: Text {
                                        objectName: "trendRange"
                                        width: Math.min(implicitWidth, 160)
                                        text: page.controller.trendRange
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        LayoutMirroring.enabled: false
                                        font.pixelSize: 11
                                        color: Theme.semantic.textTertiary

                                        ElisionTip {}
                                    }
                                }
                                SectionCard {
                                    padding: 12
                                    TrendChart {
                                        width: parent.width
                                        model: page.controller.trend
                                        count: page.controller.trendCount
                                    }
                                }
                            }

                            ColumnLayout {
                                visible: page.body === PagePhase.Ready
                                Layout.fillWidth: true
                                spacing: 0
                                SectionTitle {
                                    title: S.lowStockTitle
                                }
                                SectionCard {
                                    objectName: "lowStockCard"
                                    padding: 0
                                    Item {
                                        width: parent.width
                                        height: page.controller.lowStockCount === 0 ? 200 : lowStockRows.height
                                        EmptyState {
                                            anchors.fill: parent
                                            visible: page.controller.lowStockCount === 0
                                            message: S.lowStockEmpty
                                            iconName: "inventory_2"
                                        }
                                        Column {
                                            id: lowStockRows
                                            width: parent.width
                                            Repeater {
                                                model: page.controller.lowStock
                                                delegate: LowStockRow {
                                                    width: lowStockRows.width
                                                    lastRow: index === page.controller.lowStockCount - 1
                                                }
                                            }
                                        }
                                    }
                                }
                            }
        }
    }

    PullToRefresh {
        flickable: list
        refreshing: page.cubit !== null && page.cubit.loading
        onRefresh: {
            if (page.cubit)
                page.cubit.reload();
        }
    }
}
