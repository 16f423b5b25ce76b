import QtQuick
import QtQuick.Shapes
import TarvoltStyle
import Tarvolt

// The dashboard's coloured head: the title, the bell with its unread badge and the profile
// button, on a diagonal primary gradient whose lower corners are rounded.
Item {
    id: header

    property string badgeText
    property real topInset: 0

    signal notificationsRequested
    signal profileRequested

    readonly property color primary: Theme.colorScheme.primary

    implicitHeight: topInset + 12 + row.height + 40

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: header.width
                y2: header.height
                GradientStop { position: 0; color: header.primary }
                GradientStop {
                    position: 1
                    color: Qt.rgba(header.primary.r, header.primary.g, header.primary.b, 0.75)
                }
            }
            startX: 0
            startY: 0
            PathLine { x: header.width; y: 0 }
            PathLine { x: header.width; y: header.height - 24 }
            PathArc { x: header.width - 24; y: header.height; radiusX: 24; radiusY: 24 }
            PathLine { x: 24; y: header.height }
            PathArc { x: 0; y: header.height - 24; radiusX: 24; radiusY: 24 }
            PathLine { x: 0; y: 0 }
        }
    }

    Row {
        id: row
        x: 16
        y: header.topInset + 12
        width: header.width - 32
        spacing: 0

        Text {
            objectName: "dashboardTitle"
            width: row.width - bell.width - profile.width
            anchors.verticalCenter: parent.verticalCenter
            text: S.navDashboard
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold

            ElisionTip {}
        }
        ToolButton {
            id: bell
            objectName: "bellButton"
            icon.source: WidgetRules.icon("notifications")
            icon.color: "white"
            ToolTip.visible: hovered
            ToolTip.text: S.notificationTitle
            onClicked: header.notificationsRequested()

            Rectangle {
                objectName: "unreadBadge"
                visible: header.badgeText !== ""
                // At the bell's upper right, 3 right of and 3 above its corner.
                x: bell.width / 2 + 12 - width / 2 + 3
                y: bell.height / 2 - 12 - height / 2 + 3 - 3
                width: Math.max(height, badgeLabel.implicitWidth + 8)
                height: 15
                radius: height / 2
                color: StatusPalette.color(StatusPalette.SignalRed)
                Text {
                    id: badgeLabel
                    anchors.centerIn: parent
                    text: header.badgeText
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }
        }
        ToolButton {
            id: profile
            objectName: "profileButton"
            icon.source: WidgetRules.icon("person")
            icon.color: "white"
            ToolTip.visible: hovered
            ToolTip.text: S.profileTitle
            onClicked: header.profileRequested()
        }
    }
}
