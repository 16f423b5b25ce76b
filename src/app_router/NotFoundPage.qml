import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The page for a location that matches no route: a large "404", what happened, and a way home.
Rectangle {
    id: page

    property PageEntry entry: null

    color: Theme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, implicitWidth)
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "404"
            textFormat: Text.PlainText
            font.pixelSize: 96
            font.weight: Font.Bold
            lineHeight: 1
            color: Qt.rgba(Theme.colorScheme.primary.r, Theme.colorScheme.primary.g,
                           Theme.colorScheme.primary.b, 80 / 255)
        }
        Item { width: 1; height: 16 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.pageNotFound
            textFormat: Text.PlainText
            font.pixelSize: Theme.textTheme.headlineSmall.pixelSize
            font.weight: 600
            color: Theme.textTheme.headlineSmall.color
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            text: S.pageNotFoundDesc
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                           Theme.colorScheme.onSurface.b, 160 / 255)
        }
        Item { width: 1; height: 32 }
        Button {
            id: home
            objectName: "backToHome"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.backToHome
            font.pixelSize: Theme.filledButton.labelSize
            font.weight: Theme.filledButton.labelWeight
            leftPadding: Theme.filledButton.paddingHorizontal
            rightPadding: Theme.filledButton.paddingHorizontal
            implicitHeight: Math.max(Theme.filledButton.minHeight, implicitContentHeight + topPadding + bottomPadding)
            contentItem: Row {
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "home"
                    size: 20
                    color: Theme.colorScheme.onSecondaryContainer
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: home.text
                    textFormat: Text.PlainText
                    font: home.font
                    color: Theme.colorScheme.onSecondaryContainer
                }
            }
            background: Rectangle {
                radius: height / 2
                color: Theme.colorScheme.secondaryContainer
                opacity: home.down ? 0.85 : 1
            }
            onClicked: {
                if (page.entry && page.entry.router)
                    page.entry.router.go("/");
            }
        }
    }
}
