import QtQuick
import TarvoltStyle
import Tarvolt

// The frame of a feature page for both window sizes. Wide (WidgetRules.isWide): an in-page
// header — the title header, or the detail header when `backLabel` names the parent page — with
// the actions at its right end, and no app bar. Narrow: an app bar with the title, leading with a
// back button only when the page gives `backLabel` or `backAction`, and no actions. The body
// fills the rest; the floating action button shows in both.
//
// Back emits `back` when the page handles it (`customBack`), else goes to the parent location of
// the page's `entry` (the route table's parent: the warehouse pages go back to "/wms" or to their
// list), else pops the router's top page when there is one to pop.
Item {
    id: scaffold

    property string title
    property string backLabel
    property bool customBack: false
    property PageEntry entry: null
    property AppRouter router: entry ? entry.router : null
    // The header's actions as one item (a Row of buttons); only the wide header shows them.
    property Item actions: null
    property Item floatingActionButton: null
    default property Item body: null
    // The window's width decides the layout.
    property real windowWidth: Window.width

    readonly property bool wide: WidgetRules.isWide(windowWidth)
    readonly property bool detail: WidgetRules.usesDetailHeader(backLabel !== "")
    readonly property bool returnsToParent: entry !== null && entry.parentLocation !== ""

    signal back

    function goBack() {
        if (scaffold.customBack)
            scaffold.back();
        else if (scaffold.returnsToParent)
            scaffold.entry.router.go(scaffold.entry.parentLocation);
        else if (scaffold.router)
            scaffold.router.maybePop();
    }

    function placeBody() {
        if (!scaffold.body)
            return;
        scaffold.body.parent = bodyArea;
        scaffold.body.anchors.fill = bodyArea;
    }
    function placeFloatingActionButton() {
        if (!scaffold.floatingActionButton)
            return;
        scaffold.floatingActionButton.parent = fabArea;
        scaffold.floatingActionButton.x = Qt.binding(() => fabArea.width - scaffold.floatingActionButton.width - 16);
        scaffold.floatingActionButton.y = Qt.binding(() => fabArea.height - scaffold.floatingActionButton.height - 16);
    }
    function hideActions() {
        if (scaffold.actions && !scaffold.wide)
            scaffold.actions.parent = parkedActions;
    }
    onWideChanged: hideActions()
    onActionsChanged: hideActions()
    onBodyChanged: placeBody()
    onFloatingActionButtonChanged: placeFloatingActionButton()
    Component.onCompleted: {
        placeBody();
        placeFloatingActionButton();
        hideActions();
    }

    AppBar {
        id: appBar
        objectName: "scaffoldAppBar"
        visible: !scaffold.wide
        width: parent.width
        title: scaffold.title
        canGoBack: WidgetRules.showsBackButton(scaffold.backLabel !== "", scaffold.customBack || scaffold.returnsToParent)
        onBackClicked: scaffold.goBack()
    }

    Item {
        id: wideHeader
        visible: scaffold.wide
        x: 16
        y: 12
        width: parent.width - 32
        height: visible ? Math.max(titleHeader.implicitHeight, detailHeader.implicitHeight) : 0

        WidePageHeader {
            id: titleHeader
            objectName: "wideTitleHeader"
            anchors.fill: parent
            visible: !scaffold.detail
            title: scaffold.title
            actions: scaffold.wide && !scaffold.detail ? scaffold.actions : null
        }
        DetailPageHeader {
            id: detailHeader
            objectName: "wideDetailHeader"
            anchors.fill: parent
            visible: scaffold.detail
            title: scaffold.title
            backLabel: scaffold.backLabel
            actions: scaffold.wide && scaffold.detail ? scaffold.actions : null
            onBack: scaffold.goBack()
        }
    }

    Item {
        id: bodyArea
        objectName: "scaffoldBody"
        width: parent.width
        y: scaffold.wide ? wideHeader.y + wideHeader.height + 8 : appBar.height
        height: parent.height - y
    }

    Item {
        id: parkedActions
        visible: false
    }

    Item {
        id: fabArea
        anchors.fill: parent
        z: 2
    }
}
