import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One wave in the narrow list: number and status; members, pending and completed; the action
// label (which only opens the wave, like the card), or what of the wave waits in the offline
// queue, and a chevron.
OrvaneCard {
    id: card

    required property string idText
    required property string waveNumber
    required property string statusLabel
    required property color statusColor
    required property string countsLine
    required property string actionLabel
    required property string waitingText

    interactive: true

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "waveNumber"
                Layout.fillWidth: true
                text: card.waveNumber
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            StatusTag {
                text: card.statusLabel
                color: card.statusColor
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.countsLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.semantic.textSecondary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 2
            Text {
                objectName: "waveListWaiting"
                Layout.maximumWidth: card.width - 64
                visible: card.waitingText !== ""
                text: card.waitingText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 13
                color: Theme.semantic.semanticWarning
            }
            Text {
                objectName: "waveActionLabel"
                visible: card.actionLabel !== ""
                text: card.actionLabel
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.colorScheme.primary
            }
            AppIcon {
                name: "chevron_right"
                size: 20
                color: card.actionLabel !== "" ? Theme.colorScheme.primary : Theme.semantic.textTertiary
            }
        }
    }
}
