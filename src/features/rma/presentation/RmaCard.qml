import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One return in the narrow list: number and status pill, warehouse and customer, the expected
// quantity and a chevron. Tapping it opens the return.
OrvaneCard {
    id: card

    required property int index
    required property string rmaNumber
    required property string cardSubtitle
    required property string expectedText
    required property string cardStatusLabel
    required property color cardStatusColor

    signal opened(int row)

    interactive: true
    onTapped: card.opened(card.index)

    ColumnLayout {
        width: parent.width
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "rmaCardNumber"
                Layout.fillWidth: true
                text: card.rmaNumber
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Bold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            StatusTag {
                objectName: "rmaCardStatus"
                text: card.cardStatusLabel
                color: card.cardStatusColor
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.cardSubtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: Theme.semantic.textSecondary

            ElisionTip {}
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: S.columnQty + ": " + card.expectedText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.colorScheme.onSurface
            }
            AppIcon {
                name: "chevron_right"
                size: 20
                color: Theme.semantic.textTertiary
            }
        }
    }
}
