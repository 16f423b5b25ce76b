import QtQuick
import TarvoltStyle
import Tarvolt

// One inbox entry of the narrow list, in a card: the mail icon, the title (semibold with a red
// dot while unread), and below it the content and the time in the secondary colour, cut after
// 2 lines while unread and after 4 once read. A tap is reported (`tapped`) only while
// `tappable`.
OrvaneCard {
    id: tile

    required property int index
    required property string titleText
    required property string contentText
    required property bool unread
    required property string timeText
    property bool tappable: true

    objectName: "notificationTile" + index
    interactive: tappable
    implicitHeight: body.implicitHeight + 2 * padding + 2 * marginVertical

    Row {
        id: body
        width: parent.width
        spacing: 12

        AppIcon {
            id: mailIcon
            name: tile.unread ? "mark_email_unread" : "mark_email_read"
            filled: false
            size: 24
            color: tile.unread ? Theme.colorScheme.primary : Theme.semantic.textTertiary
        }
        Column {
            width: body.width - mailIcon.width - body.spacing
            spacing: 4

            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: title
                    objectName: "tileTitle"
                    width: Math.min(implicitWidth, parent.width - (dot.visible ? dot.width + parent.spacing : 0))
                    text: tile.titleText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                    font.weight: tile.unread ? Font.DemiBold : Font.Normal
                    color: Theme.colorScheme.onSurface

                    ElisionTip {}
                }
                Rectangle {
                    id: dot
                    objectName: "unreadDot"
                    visible: tile.unread
                    anchors.verticalCenter: title.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: StatusPalette.color(StatusPalette.SignalRed)
                }
            }
            Text {
                objectName: "tileDetail"
                width: parent.width
                text: tile.contentText + "\n" + tile.timeText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: tile.unread ? 2 : 4
                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                color: Theme.semantic.textSecondary

                ElisionTip {}
            }
        }
    }

}
