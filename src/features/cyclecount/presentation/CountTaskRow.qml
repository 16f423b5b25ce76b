import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// One task in the wide list: a status mark, the SKU above the meta line, and a chevron for a
// pending task, which a tap selects for the count panel. The selected task and the located SKU's
// rows are tinted with the primary colour.
ItemDelegate {
    id: row

    required property int index
    required property string idText
    required property string skuCode
    required property string metaText
    required property bool pending
    required property bool counted
    required property bool waiting
    required property bool located
    required property bool selected
    required property int markTone
    required property color rowMarkColor

    signal chosen(int row)

    objectName: "countRow" + index
    height: 56
    padding: 0
    // Tab reaches it and Enter or Space acts as a tap; a click leaves the focus in the scan field.
    focusPolicy: Qt.TabFocus
    Accessible.name: row.skuCode + " " + row.metaText
    onClicked: {
        // A task whose count waits is chosen too: the page says that one waits.
        if (row.pending || row.waiting)
            row.chosen(row.index);
    }

    background: Rectangle {
        color: row.selected || row.located ? Qt.rgba(Theme.colorScheme.primary.r,
                                                      Theme.colorScheme.primary.g,
                                                      Theme.colorScheme.primary.b, 0.10)
                                           : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.semantic.hairline
        }
        // Inside the row: the list clips its rows.
        FocusRing {
            anchors.margins: 2
            shown: row.activeFocus
        }
    }

    contentItem: RowLayout {
        spacing: 10
        AppIcon {
            objectName: "countRowMark"
            Layout.leftMargin: 12
            size: 18
            name: row.waiting ? "cloud_off"
                  : !row.counted ? "fact_check"
                               : row.markTone === CountVarianceTone.Neutral ? "check_circle" : "warning_amber"
            filled: row.counted && row.markTone === CountVarianceTone.Neutral
            color: row.rowMarkColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.skuCode
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            Text {
                objectName: "countRowMeta"
                Layout.fillWidth: true
                text: row.metaText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: Theme.semantic.textSecondary

                ElisionTip {}
            }
        }
        AppIcon {
            Layout.rightMargin: 8
            visible: row.pending
            name: "chevron_right"
            size: 20
            color: Theme.semantic.textTertiary
        }
    }
}
