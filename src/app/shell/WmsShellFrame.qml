import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The frame of the standalone pages above the shell (profile, multi-factor settings,
// notifications). From 600 wide: a rail of its own (collapsed at first, no destination selected
// on these pages) and a divider beside the page; narrower: the page alone. The page goes into
// `contentItem`.
Item {
    id: frame

    property AppRouter router: null
    // The location of the framed page.
    property string location: ""
    property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property Item contentItem: pageHost
    readonly property bool wide: ShellRules.isWide(frame.windowWidth)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        AppNavigationRail {
            objectName: "wmsRail"
            visible: frame.wide
            Layout.fillHeight: true
            selectedIndex: ShellRules.selectedIndexFor(frame.location)
            onDestinationSelected: index => {
                if (frame.router)
                    frame.router.go(ShellRules.destinationLocation(index));
            }
            onPageRequested: location => {
                if (frame.router)
                    frame.router.push(location);
            }
        }
        Divider {
            vertical: true
            visible: frame.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }
        Item {
            id: pageHost
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
        }
    }
}
