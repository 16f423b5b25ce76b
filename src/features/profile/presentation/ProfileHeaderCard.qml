import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import TarvoltStyle
import Tarvolt

// The avatar (tap for a new picture), the display name with its edit button, the user name and,
// with an avatar, the button that removes it.
OrvaneCard {
    id: card

    property ProfilePageController controller: null
    readonly property bool busy: controller ? controller.busy : false

    signal editRequested

    Item {
        width: parent.width
        implicitHeight: Math.max(68, rowLayout.implicitHeight)
        height: implicitHeight

        RowLayout {
            id: rowLayout
            anchors.fill: parent
            spacing: 16

            Item {
                id: avatar
                objectName: "profileAvatar"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                Layout.alignment: Qt.AlignVCenter
                activeFocusOnTab: !card.busy
                Keys.onReturnPressed: card.controller.changeAvatar()
                Keys.onEnterPressed: card.controller.changeAvatar()
                Keys.onSpacePressed: card.controller.changeAvatar()

                Rectangle {
                    anchors.fill: parent
                    radius: 32
                    color: Theme.colorScheme.surfaceContainerHighest
                    clip: true

                    AppIcon {
                        objectName: "profileAvatarIcon"
                        anchors.centerIn: parent
                        visible: picture.status !== Image.Ready
                        // An avatar that could not be shown (an address that is not loaded, or
                        // no raster picture behind it) is told apart from having none.
                        name: (card.controller && card.controller.avatarRefused)
                              || picture.status === Image.Error ? "broken_image" : "person"
                        size: 36
                        color: Theme.colorScheme.onSurfaceVariant
                    }
                    Image {
                        id: picture
                        anchors.fill: parent
                        source: card.controller ? card.controller.avatarSource : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 128
                        sourceSize.height: 128
                    }
                }
                // The corners outside the circle in the card's colour, so the picture shows round.
                Shape {
                    anchors.fill: parent
                    visible: picture.status === Image.Ready
                    ShapePath {
                        strokeWidth: 0
                        strokeColor: "transparent"
                        fillColor: Theme.card.color
                        // Fades with the card's surface, so the corners never show.
                        Behavior on fillColor {
                            ColorAnimation { duration: 200 }
                        }
                        fillRule: ShapePath.OddEvenFill
                        startX: 0
                        startY: 0
                        PathLine { x: 64; y: 0 }
                        PathLine { x: 64; y: 64 }
                        PathLine { x: 0; y: 64 }
                        PathLine { x: 0; y: 0 }
                        PathMove { x: 64; y: 32 }
                        PathArc { x: 0; y: 32; radiusX: 32; radiusY: 32 }
                        PathArc { x: 64; y: 32; radiusX: 32; radiusY: 32 }
                    }
                }

                Rectangle {
                    objectName: "cameraBadge"
                    x: parent.width - width + 2
                    y: parent.height - height + 2
                    width: 24
                    height: 24
                    radius: 12
                    color: Theme.colorScheme.primary
                    AppIcon {
                        anchors.centerIn: parent
                        name: "photo_camera"
                        size: 14
                        color: "white"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !card.busy
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: card.controller.changeAvatar()
                }
                FocusRing {
                    shapeRadius: 32
                    shown: avatar.activeFocus
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 2

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "profileDisplayName"
                        Layout.fillWidth: true
                        // Rounded up: the layout hands out whole pixels, and a fraction short
                        // would cut a name that fits.
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        text: card.controller ? card.controller.displayName : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                        font.weight: Theme.textTheme.titleMedium.weight
                        color: Theme.colorScheme.onSurface

                        ElisionTip {}
                    }
                    ToolButton {
                        objectName: "editInfoButton"
                        enabled: !card.busy
                        padding: 6
                        icon.source: WidgetRules.icon("edit")
                        icon.width: 18
                        icon.height: 18
                        ToolTip.visible: hovered
                        ToolTip.text: S.profileEditInfo
                        onClicked: card.editRequested()
                    }
                    Item { Layout.fillWidth: true }
                }
                Text {
                    Layout.fillWidth: true
                    text: card.controller ? card.controller.username : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                    color: Theme.semantic.textSecondary

                    ElisionTip {}
                }
            }

            Button {
                objectName: "deleteAvatarButton"
                visible: card.controller ? card.controller.hasAvatar : false
                enabled: !card.busy
                flat: true
                text: S.profileDeleteAvatar
                onClicked: card.controller.deleteAvatar()
            }
        }
    }
}
