import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One recent picking of the narrow list: the outbound icon, the number with the consignee under
// it, and the state chip. A tap emits `tapped`.
ItemDelegate {
    id: row

    required property string number
    required property string consignee
    required property string stateText
    required property color stateColour

    signal tapped

    // A tap leaves the focus in the scan field.
    focusPolicy: Qt.TabFocus
    implicitHeight: 60
    leftPadding: 8
    rightPadding: 8
    onClicked: row.tapped()

    contentItem: RowLayout {
        spacing: 12
        AppIcon {
            name: "outbound"
            size: 22
            color: Theme.colorScheme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.number
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colorScheme.onSurface
                font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                font.weight: Font.Medium

                ElisionTip {}
            }
            Text {
                Layout.fillWidth: true
                text: S.outboundConsignee + ": " + row.consignee
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.semantic.textSecondary
                font.pixelSize: Theme.textTheme.bodySmall.pixelSize

                ElisionTip {}
            }
        }
        OutboundStateChip {
            text: row.stateText
            color: row.stateColour
        }
    }
}
