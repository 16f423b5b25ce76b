import QtQuick
import Tarvolt
import TarvoltStyle

// A wide entry into another warehouse screen: its icon in a tinted square, its label (on two
// lines when one is too short for it) and, when work is pending, a warning pill with the count.
OrvaneCard {
    id: card

    property string label
    property string iconName
    property string badge

    interactive: true
    marginHorizontal: 0
    marginVertical: 0
    padding: 12
    implicitHeight: 64

    Row {
        anchors.fill: parent
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 8
            color: Theme.colorScheme.secondaryContainer
            AppIcon {
                anchors.centerIn: parent
                size: 20
                name: card.iconName
                color: Theme.colorScheme.onSecondaryContainer
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 46 - (pill.visible ? pill.width + 10 : 0)
            objectName: "wmsEntryLabel"
            text: card.label
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: Theme.colorScheme.onSurface
            font.pixelSize: 14
            font.weight: Font.Medium

            ElisionTip {}
        }
        Rectangle {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            visible: card.badge !== ""
            width: badgeText.implicitWidth + 12
            height: 20
            radius: 10
            color: Theme.semantic.semanticWarning
            Text {
                textFormat: Text.PlainText
                id: badgeText
                anchors.centerIn: parent
                text: card.badge
                color: Theme.colorScheme.onPrimary
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }
}
