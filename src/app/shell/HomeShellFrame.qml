import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The frame of the three main branches. From 600 wide: the navigation rail, a divider and the
// content; narrower: the content with the bottom navigation bar on shallow locations (fewer than
// 3 path segments). Above the content the status banner and the warnings about queued operations
// that were given up on. The branch navigator goes inside as the
// frame's child. (The snack bars are the window's: they show over every page, above the bottom
// bar while it shows.)
Item {
    id: frame

    property AppRouter router: null
    // The window's snack bars, kept clear of the bottom navigation bar while it shows.
    property SnackBarQueue snackBars: null
    // Width of the window; the rules follow the window, not the frame.
    property real windowWidth: Window.width > 0 ? Window.width : width
    default property alias content: contentHost.data

    readonly property bool wide: ShellRules.isWide(frame.windowWidth)
    readonly property int currentIndex: router ? router.currentBranch : 0
    readonly property string shellLocation: router ? router.shellLocation : "/"

    property real bannerRoom: 0

    // The banner's room follows the banner, so it never lies over the page's top and leaves no
    // strip behind; only a press under way on the page keeps the page where it is until the
    // button is let go, so the release lands on what was pressed.
    function settleBannerRoom() {
        if (!contentPress.active)
            frame.bannerRoom = statusBanner.implicitHeight + refusalList.implicitHeight;
    }

    function goTo(index) {
        if (frame.router)
            frame.router.go(ShellRules.destinationLocation(index));
    }
    function open(location) {
        if (frame.router)
            frame.router.push(location);
    }

    HomeShellState {
        id: shellState
    }
    // What is there already when the frame is made (a copy set aside at start-up) has its room
    // too, not only what comes later.
    Component.onCompleted: frame.settleBannerRoom()
    Connections {
        target: statusBanner
        function onImplicitHeightChanged() {
            frame.settleBannerRoom();
        }
    }
    Connections {
        target: refusalList
        function onImplicitHeightChanged() {
            frame.settleBannerRoom();
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        AppNavigationRail {
            objectName: "homeRail"
            visible: frame.wide
            Layout.fillHeight: true
            selectedIndex: frame.currentIndex
            onDestinationSelected: index => frame.goTo(index)
            onPageRequested: location => frame.open(location)
        }
        Divider {
            vertical: true
            visible: frame.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // The banner's room above the content.
            Item {
                objectName: "bannerRoom"
                Layout.fillWidth: true
                Layout.preferredHeight: frame.bannerRoom
                z: 1

                ShellStatusBanner {
                    id: statusBanner
                    objectName: "statusBanner"
                    width: parent.width
                    height: implicitHeight
                    banner: shellState.banner
                }
                OutboxRefusalList {
                    id: refusalList
                    objectName: "outboxRefusals"
                    y: statusBanner.implicitHeight
                    width: parent.width
                    height: implicitHeight
                    refusals: shellState.refusals
                }
            }
            Item {
                id: contentHost
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                // Watches presses without taking them from the page.
                PointHandler {
                    id: contentPress
                    acceptedButtons: Qt.AllButtons
                    onActiveChanged: frame.settleBannerRoom()
                }
            }
            BottomNavigationBar {
                id: bottomBar
                objectName: "bottomBar"
                visible: ShellRules.showsBottomBar(frame.windowWidth, frame.shellLocation)
                Layout.fillWidth: true
                currentIndex: frame.currentIndex
                destinations: NavigationDestinations {}
                onActivated: index => frame.goTo(index)
            }
        }
    }

    // The bar is hidden on deep locations, in a wide window and while a page above the shell
    // covers it: the snack bars then go back to the window's bottom.
    Binding {
        target: frame.snackBars
        property: "bottomInset"
        value: bottomBar.height
        when: frame.snackBars !== null && bottomBar.visible
    }
}
