import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One dense picking row: a box icon, the number with an optional second line, an optional small
// text at the end and an optional icon button (`buttonIcon`, with `buttonTip`).
RowLayout {
    id: row

    property string title
    property string subtitle
    property string trailing
    property string buttonIcon
    property string buttonTip
    property bool buttonEnabled: true

    signal buttonClicked

    spacing: 12

    AppIcon {
        Layout.alignment: Qt.AlignVCenter
        name: "inventory_2"
        size: 20
        color: Theme.semantic.textSecondary
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Theme.colorScheme.onSurface

            ElisionTip {}
        }
        Text {
            Layout.fillWidth: true
            visible: row.subtitle !== ""
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary

            ElisionTip {}
        }
    }
    Text {
        visible: row.trailing !== ""
        text: row.trailing
        textFormat: Text.PlainText
        font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        color: Theme.semantic.textTertiary
    }
    ToolButton {
        objectName: "loadingRowButton"
        visible: row.buttonIcon !== ""
        enabled: row.buttonEnabled
        icon.source: WidgetRules.icon(row.buttonIcon)
        ToolTip.visible: hovered
        ToolTip.text: row.buttonTip
        onClicked: row.buttonClicked()
    }
}
