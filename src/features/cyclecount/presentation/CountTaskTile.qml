import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// One task in the narrow list: SKU above the meta line, and by status the submit button, the
// counted mark (orange with a variance, green without) or a grey mark. The located SKU's tiles
// are tinted blue. A pending tile opens the count dialog.
ItemDelegate {
    id: tile

    required property int index
    required property string idText
    required property string skuCode
    required property string metaText
    required property bool pending
    required property bool counted
    required property bool waiting
    required property bool located
    required property color markColor

    property bool busy: false

    signal countRequested(int row)

    objectName: "countTile" + index
    height: Math.max(56, implicitContentHeight + 12)
    padding: 0
    // Tab reaches it and Enter or Space acts as a tap; a click leaves the focus in the scan field.
    focusPolicy: Qt.TabFocus
    Accessible.name: tile.skuCode + " " + tile.metaText
    onClicked: {
        // A task whose count waits is requested too: the page says that one waits.
        if (tile.pending || tile.waiting)
            tile.countRequested(tile.index);
    }

    background: Rectangle {
        readonly property color blue: StatusPalette.color(StatusPalette.Blue)
        color: tile.located ? Qt.rgba(blue.r, blue.g, blue.b, 0.12) : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.semantic.hairline
        }
        // Inside the row: the list clips its rows.
        FocusRing {
            anchors.margins: 2
            shown: tile.activeFocus
        }
    }

    contentItem: RowLayout {
        spacing: 12
        AppIcon {
            Layout.leftMargin: 16
            name: "fact_check"
            size: 22
            color: Theme.semantic.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "countTileSku"
                Layout.fillWidth: true
                text: tile.skuCode
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface

                ElisionTip {}
            }
            Text {
                objectName: "countTileMeta"
                Layout.fillWidth: true
                text: tile.metaText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.semantic.textSecondary
            }
        }
        Button {
            objectName: "countTileSubmit"
            Layout.rightMargin: 12
            visible: tile.pending
            enabled: !tile.busy
            focusPolicy: Qt.NoFocus
            text: S.countSubmit
            onClicked: tile.countRequested(tile.index)
        }
        AppIcon {
            objectName: "countTileMark"
            Layout.rightMargin: 16
            visible: !tile.pending
            name: tile.waiting ? "cloud_off" : tile.counted ? "check_circle" : "help_outline"
            filled: tile.counted
            size: 22
            color: tile.markColor
        }
    }
}
