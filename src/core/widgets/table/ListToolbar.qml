import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The header bar of a list: title, total, actions and a search field on the first line, the
// filters (when given) on a second line. Centred and at most `maxWidth` wide.
Item {
    id: bar

    property string title
    property string total
    property alias actions: actionRow.data
    property string searchHint
    property Component filters: null
    property real maxWidth: 1440
    readonly property alias searchText: search.text

    // Every change of the search text, with the whole text.
    signal searchEdited(string text)

    implicitHeight: content.implicitHeight + 20 + 14

    ColumnLayout {
        id: content
        width: Math.min(bar.width, bar.maxWidth) - 48
        x: (bar.width - width) / 2
        y: 20
        spacing: 10

        RowLayout {
            spacing: 0
            Layout.fillWidth: true

            Label {
                visible: bar.title !== ""
                text: bar.title
                Layout.alignment: Qt.AlignBaseline
                font.pixelSize: Theme.textTheme.headlineSmall.pixelSize
                font.weight: Theme.textTheme.headlineSmall.weight
                lineHeight: 1
            }
            Item {
                visible: bar.title !== ""
                implicitWidth: 12
            }
            Label {
                objectName: "toolbarTotal"
                text: bar.total
                Layout.alignment: Qt.AlignBaseline
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            Item {
                Layout.fillWidth: true
            }
            RowLayout {
                id: actionRow
                spacing: 8
            }
            Item {
                visible: actionRow.children.length > 0
                implicitWidth: 12
            }
            SearchField {
                id: search
                objectName: "toolbarSearch"
                Layout.preferredWidth: 280
                placeholderText: bar.searchHint
                onTextChanged: bar.searchEdited(text)
            }
        }
        TableComponentHost {
            Layout.fillWidth: true
            visible: bar.filters !== null
            component: bar.filters
        }
    }
}
