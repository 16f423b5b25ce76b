pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The notifications inbox, shown from the application's one inbox (the route lends it; opening
// the page loads nothing). Wide (WidgetRules.isWide): a table of the loaded entries with search,
// a status filter and the mark-all button; a row opens the entry's sheet. Narrow: an app bar with
// the mark-all button over a list of tiles that pulls to refresh and asks for further pages
// while it scrolls, with a spinner row while more exist.
Rectangle {
    id: page

    property PageEntry entry: null
    // The window's width decides the layout.
    property real windowWidth: Window.width
    readonly property bool wide: WidgetRules.isWide(windowWidth)
    readonly property NotificationsPageController controller: pageController

    color: Theme.scaffoldBackgroundColor

    onWideChanged: list.reportExtent()

    NotificationsPageController {
        id: pageController
        inbox: page.entry ? page.entry.holder as InboxCubit : null
        modals: App.modals
    }

    WideEntityTable {
        id: table
        objectName: "notificationTable"
        visible: page.wide
        anchors.fill: parent
        title: S.notificationTitle
        searchHint: S.searchHintNotifications
        source: pageController.tableSource
        tappableRows: true
        cellDelegate: cellComponent
        empty: emptyComponent
        actions: [
            NotificationTextButton {
                objectName: "wideMarkAllRead"
                text: S.notificationMarkAllRead
                enabled: pageController.canMarkAllRead
                onClicked: pageController.markAllRead()
            }
        ]
        onRowTapped: row => pageController.tapRow(row)
    }

    Item {
        id: narrow
        visible: !page.wide
        anchors.fill: parent

        AppBar {
            id: bar
            width: parent.width
            title: S.notificationTitle
            canGoBack: page.entry !== null
            onBackClicked: page.entry.router.maybePop()

            NotificationTextButton {
                objectName: "narrowMarkAllRead"
                text: S.notificationMarkAllRead
                enabled: pageController.canMarkAllRead
                onClicked: pageController.markAllRead()
            }
        }

        ListView {
            id: list
            objectName: "notificationList"
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            topMargin: 4
            // Room for the spinner row below the last tile.
            bottomMargin: spinnerRow.visible ? spinnerRow.height + 4 : 4
            // Pulling down works on an empty list too.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            model: pageController.items
            delegate: NotificationTile {
                id: tileDelegate
                width: list.width
                tappable: pageController.tilesEnabled
                onTapped: pageController.tapTile(tileDelegate.index)
            }

            // The list asks for the next page when little of it is left below the visible part,
            // also when its first pages do not fill the view. New rows are measured once laid
            // out: until then the content height is an estimate, and a full view could look
            // short.
            function reportExtent() {
                if (!page.wide && count > 0)
                    pageController.listMoved(originY + contentHeight + bottomMargin - contentY - height);
            }
            function reportAfterLayout() {
                list.forceLayout();
                list.reportExtent();
            }
            onContentYChanged: reportExtent()
            onHeightChanged: reportExtent()
            onContentHeightChanged: afterLayout.restart()
            onCountChanged: afterLayout.restart()

            Timer {
                id: afterLayout
                interval: 0
                onTriggered: list.reportAfterLayout()
            }

            // In the list's content, so they move with it: an empty inbox shows one box half as
            // high as the window, which can still be pulled.
            EmptyState {
                objectName: "notificationEmpty"
                parent: list.contentItem
                visible: list.count === 0
                width: list.width
                height: page.Window.height / 2
                message: S.notificationEmpty
                iconName: "inbox"
            }
            // Below the last tile while more pages exist, whether or not one is loading.
            Item {
                id: spinnerRow
                objectName: "notificationSpinnerRow"
                parent: list.contentItem
                visible: pageController.hasMore && list.count > 0
                y: list.originY + list.contentHeight
                width: list.width
                height: 56
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    // Turns only while the next page is read and the row is scrolled into view:
                    // out of sight or idle it would redraw the window for nothing.
                    running: spinnerRow.visible && pageController.inbox !== null
                             && pageController.inbox.loadingMore
                             && spinnerRow.y < list.contentY + list.height
                             && spinnerRow.y + spinnerRow.height > list.contentY
                }
            }
        }

        PullToRefresh {
            flickable: list
            enabled: !page.wide
            refreshing: pageController.refreshing
            onRefresh: pageController.pullRefresh()
        }
    }

    Component {
        id: emptyComponent
        EmptyState {
            objectName: "tableEmpty"
            message: S.notificationEmpty
            iconName: "inbox"
        }
    }

    // A cell of the wide table: the subject (semibold with a red dot while unread), the content
    // and time in the secondary colour, the status as a tag.
    Component {
        id: cellComponent
        TableRowCell {
            id: cell

            property int column
            property int row
            property string text
            property bool numeric
            readonly property bool unread: pageController.unreadRows[cell.row] === true

            TableCellText {
                visible: cell.column === 0
                Layout.fillWidth: false
                Layout.maximumWidth: cell.width - 24 - (subjectDot.visible ? 16 : 0)
                text: cell.text
                bold: cell.unread
            }
            Rectangle {
                id: subjectDot
                visible: cell.column === 0 && cell.unread
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: StatusPalette.color(StatusPalette.SignalRed)
            }
            TableCellSecondary {
                visible: cell.column === 1 || cell.column === 2
                text: cell.text
            }
            StatusTag {
                visible: cell.column === 3
                text: cell.text
                color: StatusPalette.color(cell.unread ? StatusPalette.SignalRed : StatusPalette.SignalGrey)
            }
        }
    }
}
