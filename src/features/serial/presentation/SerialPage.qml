pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// Looks up one serial number, typed or scanned. Narrow: the field and the record card. Wide
// (WidgetRules.isWide): a search row, then the trace board — archive card with links to the
// notice and the outbound page, and the timeline — with this visit's look-ups beside it; before
// the first look-up only the (empty) history.
Rectangle {
    id: page

    property PageEntry entry
    readonly property SerialPageController controller: entry ? entry.holder as SerialPageController : null

    // A followed link stacks its page above the look-up, so going back comes to it again.
    function go(location: string) {
        if (page.entry && location !== "")
            page.entry.router.push(location);
    }

    color: Theme.scaffoldBackgroundColor

    AdaptiveScaffold {
        id: scaffold
        anchors.fill: parent
        title: S.navSerial
        backLabel: S.navWms
        entry: page.entry

        Item {
            PageBody {
                anchors.fill: parent
                visible: !scaffold.wide
                Flickable {
                    id: narrow
                    contentHeight: narrowColumn.implicitHeight + 32
                    clip: true
                    ScrollBar.vertical: ScrollBar {}
                    ColumnLayout {
                        id: narrowColumn
                        x: 16
                        y: 16
                        width: narrow.width - 32
                        spacing: 16

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            SerialNumberField {
                                objectName: "serialFieldNarrow"
                                Layout.fillWidth: true
                                controller: page.controller
                                router: page.entry ? page.entry.router : null
                            }
                            ToolButton {
                                objectName: "serialSearchNarrow"
                                icon.source: WidgetRules.icon("search")
                                onClicked: page.controller.lookUp()
                            }
                        }
                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            running: page.controller.loading
                            visible: running
                        }
                        Text {
                            objectName: "serialErrorNarrow"
                            Layout.fillWidth: true
                            visible: page.controller.hasError
                            text: page.controller.errorText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.semantic.semanticError
                            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        }
                        Card {
                            objectName: "serialRecordCard"
                            Layout.fillWidth: true
                            visible: page.controller.hasRecord
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Text {
                                        Layout.fillWidth: true
                                        text: page.controller.serialNo
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WrapAnywhere
                                        color: Theme.colorScheme.onSurface
                                        font.pixelSize: 16
                                        font.weight: Font.Bold
                                    }
                                    StatusTag {
                                        Layout.alignment: Qt.AlignTop
                                        text: page.controller.statusText
                                        color: page.controller.statusTone
                                    }
                                }
                                Repeater {
                                    model: page.controller.cardLines
                                    delegate: Text {
                                        id: line
                                        required property string label
                                        required property string value
                                        Layout.fillWidth: true
                                        text: line.label + ": " + line.value
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WrapAnywhere
                                        color: Theme.colorScheme.onSurface
                                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item {
                id: wide
                anchors.fill: parent
                visible: scaffold.wide

                ColumnLayout {
                    width: Math.min(1200, wide.width - 32)
                    height: wide.height - 16
                    x: (wide.width - width) / 2
                    spacing: 16

                    RowLayout {
                        spacing: 12
                        SerialNumberField {
                            objectName: "serialFieldWide"
                            Layout.preferredWidth: 420
                            controller: page.controller
                            router: page.entry ? page.entry.router : null
                        }
                        ToolButton {
                            objectName: "serialSearchWide"
                            enabled: !page.controller.loading
                            icon.source: WidgetRules.icon("search")
                            onClicked: page.controller.lookUp()
                        }
                        FilledButton {
                            objectName: "serialTraceButton"
                            enabled: !page.controller.loading
                            icon.source: WidgetRules.icon("search")
                            text: S.serialTraceTitle
                            onClicked: page.controller.lookUp()
                        }
                    }

                    // Before the first look-up: the history alone.
                    SerialHistoryPanel {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !page.controller.showTraceBoard
                        controller: page.controller
                    }

                    RowLayout {
                        objectName: "serialTraceBoard"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: page.controller.showTraceBoard
                        spacing: 16

                        ColumnLayout {
                            Layout.preferredWidth: 420
                            Layout.maximumWidth: 420
                            Layout.fillHeight: true
                            visible: page.controller.hasRecord || page.controller.hasHistory
                            spacing: 16
                            SerialArchiveCard {
                                objectName: "serialArchiveCard"
                                Layout.fillWidth: true
                                visible: page.controller.hasRecord
                                controller: page.controller
                                onOpenLocation: location => page.go(location)
                            }
                            SerialHistoryPanel {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: page.controller.hasHistory
                                controller: page.controller
                            }
                            Item {
                                Layout.fillHeight: true
                                visible: !page.controller.hasHistory
                            }
                        }

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            SerialTimelineCard {
                                anchors.fill: parent
                                visible: page.controller.hasRecord
                                controller: page.controller
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                running: page.controller.loading
                                visible: running
                            }
                            Text {
                                objectName: "serialErrorWide"
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 32)
                                visible: page.controller.hasError
                                text: page.controller.errorText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignHCenter
                                color: Theme.semantic.semanticWarning
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }
        }
    }
}
