import QtQuick
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// One consumable: name and code with the low-stock mark, its stock line, and the issue and
// stock-in buttons (waiting while its own adjustment runs).
OrvaneCard {
    id: card

    required property string idText
    required property string title
    required property string detail
    required property bool low
    required property bool busy
    required property string summary

    signal issue
    signal stockIn

    implicitHeight: column.implicitHeight + 2 * padding + 2 * marginVertical

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.colorScheme.onSurface
                font.pixelSize: Theme.textTheme.titleSmall.pixelSize
                font.weight: Font.DemiBold

                ElisionTip {}
            }
            Text {
                textFormat: Text.PlainText
                objectName: "consumableLowMark"
                visible: card.low
                text: S.consumableLow
                color: Theme.colorScheme.error
                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.textTertiary
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        }
        RowLayout {
            spacing: 8
            OutlinedButton {
                objectName: "consumableIssue"
                enabled: !card.busy
                icon.source: WidgetRules.icon("remove")
                text: S.consumableIssue
                onClicked: card.issue()
            }
            OutlinedButton {
                objectName: "consumableStockIn"
                enabled: !card.busy
                icon.source: WidgetRules.icon("add")
                text: S.consumableStockIn
                onClicked: card.stockIn()
            }
        }
    }
}
