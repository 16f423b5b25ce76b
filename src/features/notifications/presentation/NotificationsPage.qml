pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The notifications inbox, shown from the application's one inbox (the page's holder borrows it;
// opening the page loads nothing). Wide (WidgetRules.isWide): a table of the loaded entries with search,
// a status filter and the mark-all button; a row opens the entry's sheet. Narrow: an app bar with
// the mark-all button over a list of tiles that pulls to refresh and asks for further pages
// while it scrolls, with a spinner row while more exist.
Rectangle {
    id: page

    property PageEntry entry: null
    // The window's width decides the layout.
    property real windowWidth: Window.width
    readonly property bool wide: WidgetRules.isWide(windowWidth)
    readonly property NotificationsPageController controller: entry ? entry.holder as NotificationsPageController : null

    color: Theme.scaffoldBackgroundColor

    WideEntityTable {
        id: table
        objectName: "notificationTable"
        visible: page.wide
        anchors.fill: parent
        title: S.notificationTitle
        searchHint: S.searchHintNotifications
        source: page.controller ? page.controller.tableSource : null
        tappableRows: true
        cellDelegate: cellComponent
        empty: emptyComponent
        actions: [
            NotificationTextButton {
                objectName: "wideMarkAllRead"
                text: S.notificationMarkAllRead
                enabled: page.controller !== null && page.controller.canMarkAllRead
                onClicked: page.controller.markAllRead()
            }
        ]
        onRowTapped: row => page.controller.tapRow(row)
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
                enabled: page.controller !== null && page.controller.canMarkAllRead
                onClicked: page.controller.markAllRead()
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
            model: page.controller ? page.controller.items : null
            delegate: NotificationTile {
                id: tileDelegate
                width: list.width
                tappable: page.controller !== null && page.controller.tilesEnabled
                onTapped: page.controller.tapTile(tileDelegate.index)
            }

            // The list asks for the next page only when its scroll position changes and little
            // of it is left below the visible part: opening the page, a resize or a page that
            // arrived asks for nothing. The list sitting at its top (where it opens, and where a
            // pull to refresh starts) has not been moved.
            function reportMove() {
                if (page.wide || count === 0 || !page.controller || contentY <= originY - topMargin)
                    return;
                page.controller.listMoved(originY + contentHeight + bottomMargin - contentY - height,
                                          contentY - originY + topMargin);
            }
            onContentYChanged: reportMove()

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
                visible: page.controller !== null && page.controller.hasMore && list.count > 0
                y: list.originY + list.contentHeight
                width: list.width
                height: 56
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    // Turns only while the next page is read and the row is scrolled into view:
                    // out of sight or idle it would redraw the window for nothing.
                    running: spinnerRow.visible && page.controller.loadingMore
                             && spinnerRow.y < list.contentY + list.height
                             && spinnerRow.y + spinnerRow.height > list.contentY
                }
            }
        }

        PullToRefresh {
            flickable: list
            enabled: !page.wide
            refreshing: page.controller !== null && page.controller.refreshing
            onRefresh: page.controller.pullRefresh()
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
            readonly property bool unread: page.controller !== null && page.controller.unreadRows[cell.row] === true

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
