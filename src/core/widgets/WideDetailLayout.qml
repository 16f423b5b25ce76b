import QtQuick
import QtQuick.Controls
import Tarvolt

// A record's page on a wide window: it scrolls as a whole; centred and at most `maxWidth` wide,
// a detail header, then a row `rowHeight` high of the summary (400 wide, scrolling on its own)
// and the right pane: the tabs when there are any, else `panel`. Back works as in
// AdaptiveScaffold.
Flickable {
    id: layout

    property string backLabel
    property bool customBack: false
    property AppRouter router: null
    property string title
    // The header's actions as one item (a Row of buttons).
    property Item actions: null
    property Item summary: null
    property list<DetailTab> tabs
    property Item panel: null
    property real rowHeight: 620
    property real maxWidth: 1280
    // The window's top safe-area inset (none on a desktop window).
    property real topInset: 0

    signal back

    function goBack() {
        if (layout.customBack)
            layout.back();
        else if (layout.router)
            layout.router.maybePop();
    }
    function placeSummary() {
        if (!layout.summary)
            return;
        layout.summary.parent = summaryScroller.contentItem;
        layout.summary.width = Qt.binding(() => summaryScroller.width);
    }
    function placePanel() {
        if (!layout.panel)
            return;
        layout.panel.parent = panelArea;
        layout.panel.anchors.fill = panelArea;
        layout.panel.visible = Qt.binding(() => layout.tabs.length === 0);
    }
    onSummaryChanged: placeSummary()
    onPanelChanged: placePanel()
    Component.onCompleted: {
        placeSummary();
        placePanel();
    }

    contentWidth: width
    contentHeight: column.y + column.height + 16
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: Math.min(layout.maxWidth, layout.width - 32)
        x: (layout.width - width) / 2
        y: layout.topInset + 8
        spacing: 16

        DetailPageHeader {
            width: parent.width
            backLabel: layout.backLabel
            title: layout.title
            actions: layout.actions
            onBack: layout.goBack()
        }

        Row {
            objectName: "detailRow"
            width: parent.width
            height: layout.rowHeight
            spacing: 16

            Flickable {
                id: summaryScroller
                objectName: "detailSummary"
                width: 400
                height: parent.height
                clip: true
                contentWidth: width
                // Always scrollable, also when the summary fits.
                contentHeight: Math.max(layout.summary ? layout.summary.implicitHeight : 0, height)
                boundsBehavior: Flickable.DragOverBounds
                flickableDirection: Flickable.VerticalFlick
                ScrollBar.vertical: ScrollBar {}
            }

            Item {
                id: panelArea
                objectName: "detailPanel"
                width: parent.width - summaryScroller.width - parent.spacing
                height: parent.height

                WideTabPanel {
                    objectName: "detailTabs"
                    anchors.fill: parent
                    visible: layout.tabs.length > 0
                    tabs: layout.tabs
                }
            }
        }
    }
}
