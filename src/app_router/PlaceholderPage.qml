import QtQuick
import Tarvolt

// Stands in for a page that has not been built yet: the route's name and location.
Rectangle {
    id: page

    property PageEntry entry: null

    color: Theme.scaffoldBackgroundColor

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.entry ? page.entry.shows : ""
            textFormat: Text.PlainText
            color: Theme.colorScheme.onSurface
            font.pixelSize: Theme.textTheme.headlineSmall.pixelSize
            font.weight: Theme.textTheme.headlineSmall.weight
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.entry ? page.entry.location : ""
            textFormat: Text.PlainText
            color: Theme.colorScheme.onSurfaceVariant
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }
    }
}
