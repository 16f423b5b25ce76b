pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The record as an archive card: the serial number with its status, the label-value rows, and
// the links to the inbound notice and the outbound page.
OrvaneCard {
    id: card

    property SerialPageController controller

    signal openLocation(string location)

    implicitHeight: column.implicitHeight + 2 * padding + 2 * marginVertical
    marginHorizontal: 0
    marginVertical: 0

    component LinkLine: ItemDelegate {
        id: link
        property string iconName
        property string label
        // Tab reaches it and Enter opens it; a click leaves the focus in the scan field.
        focusPolicy: Qt.TabFocus
        Layout.fillWidth: true
        implicitHeight: 40
        leftPadding: 10
        rightPadding: 10
        contentItem: RowLayout {
            spacing: 10
            AppIcon {
                name: link.iconName
                size: 20
                color: Theme.colorScheme.primary
            }
            Text {
                Layout.fillWidth: true
                text: link.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colorScheme.onSurface
                font.pixelSize: 13

                ElisionTip {}
            }
            AppIcon {
                name: "chevron_right"
                size: 20
                color: Theme.semantic.textTertiary
            }
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                objectName: "archiveSerialNo"
                Layout.fillWidth: true
                text: card.controller.serialNo
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.colorScheme.onSurface
                font.pixelSize: Theme.textTheme.titleLarge.pixelSize
                font.weight: Theme.textTheme.titleLarge.weight

                ElisionTip {}
            }
            StatusTag {
                text: card.controller.statusText
                color: card.controller.statusTone
            }
        }

        Repeater {
            model: card.controller.archiveRows
            delegate: RowLayout {
                id: row
                required property string label
                required property string value
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.preferredWidth: 96
                    Layout.alignment: Qt.AlignTop
                    text: row.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.semantic.textTertiary
                    font.pixelSize: 12

                    ElisionTip {}
                }
                Text {
                    Layout.fillWidth: true
                    text: row.value
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    color: Theme.colorScheme.onSurface
                    font.pixelSize: 13
                }
            }
        }

        Divider {
            Layout.fillWidth: true
            visible: card.controller.hasAsnLink || card.controller.hasPickingLink
        }
        LinkLine {
            objectName: "serialAsnLink"
            visible: card.controller.hasAsnLink
            iconName: "local_shipping"
            label: card.controller.asnLinkText
            onClicked: card.openLocation(card.controller.asnLocation)
        }
        LinkLine {
            objectName: "serialPickingLink"
            visible: card.controller.hasPickingLink
            iconName: "outbound"
            label: card.controller.pickingLinkText
            onClicked: card.openLocation(card.controller.pickingLocation)
        }
    }
}
