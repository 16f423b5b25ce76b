pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The packaging consumables: a search over code and name, one card per consumable with its stock
// and the low-stock mark, and stock in / issue through a dialog. The list reloads after every
// adjustment, on pull-to-refresh (F5) and from the retry button.
Rectangle {
    id: page

    property PageEntry entry
    readonly property ConsumablePageController controller: entry ? entry.holder as ConsumablePageController : null

    color: Theme.scaffoldBackgroundColor

    Component.onCompleted: {
        if (page.controller)
            page.controller.load();
    }

    ConsumableAdjustDialog {
        id: adjustDialog
        onSubmitted: form => page.controller.adjust(form)
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.navConsumable
        backLabel: S.navWms
        entry: page.entry

        PageBody {
            ColumnLayout {
                spacing: 8

                SearchField {
                    objectName: "consumableSearch"
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 8
                    placeholderText: S.consumableSearchHint
                    text: page.controller.search
                    onTextEdited: page.controller.search = text
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    BusyIndicator {
                        anchors.centerIn: parent
                        running: page.controller.showSpinner
                        visible: running
                    }

                    Column {
                        objectName: "consumableError"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 32)
                        spacing: 12
                        visible: page.controller.showError
                        Text {
                            width: Math.min(implicitWidth, parent.parent.width - 32)
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: page.controller.errorText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.colorScheme.onSurface
                            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        }
                        OutlinedButton {
                            objectName: "consumableRetry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.loadingRetry
                            onClicked: page.controller.load()
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "consumableEmpty"
                        anchors.centerIn: parent
                        visible: page.controller.showEmpty
                        text: S.consumableEmpty
                        color: Theme.semantic.textTertiary
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    }

                    ListView {
                        id: list
                        objectName: "consumableList"
                        anchors.fill: parent
                        // Also while empty, so that a pull or F5 can bring rows.
                        visible: !page.controller.showSpinner && !page.controller.showError
                        clip: true
                        boundsBehavior: Flickable.DragOverBounds
                        model: page.controller.items
                        bottomMargin: 12
                        ScrollBar.vertical: ScrollBar {}
                        delegate: ConsumableCard {
                            width: list.width
                            onIssue: adjustDialog.openFor(idText, false, summary)
                            onStockIn: adjustDialog.openFor(idText, true, summary)
                        }
                    }

                    PullToRefresh {
                        flickable: list
                        visible: list.visible
                        refreshing: page.controller.loading
                        onRefresh: page.controller.load()
                    }
                }
            }
        }
    }
}
