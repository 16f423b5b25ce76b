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

    function go(location: string) {
        if (page.entry && location !== "")
            page.entry.router.go(location);
    }

    color: Theme.scaffoldBackgroundColor

    SerialPageController {
        id: controller
    }

    AdaptiveScaffold {
        id: scaffold
        anchors.fill: parent
        title: S.navSerial
        backLabel: S.navWms
        customBack: true
        router: page.entry ? page.entry.router : null
        onBack: page.go("/wms")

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
                                controller: controller
                                router: page.entry ? page.entry.router : null
                            }
                            ToolButton {
                                objectName: "serialSearchNarrow"
                                icon.source: "qrc:/TarvoltStyle/icons/material/outlined/search.svg"
                                onClicked: controller.lookUp()
                            }
                        }
                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            running: controller.loading
                            visible: running
                        }
                        Text {
                            objectName: "serialErrorNarrow"
                            Layout.fillWidth: true
                            visible: controller.hasError
                            text: controller.errorText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.semantic.semanticError
                            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        }
                        Card {
                            objectName: "serialRecordCard"
                            Layout.fillWidth: true
                            visible: controller.hasRecord
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Text {
                                        Layout.fillWidth: true
                                        text: controller.serialNo
                                        textFormat: Text.PlainText
                                        wrapMode: Text.WrapAnywhere
                                        color: Theme.colorScheme.onSurface
                                        font.pixelSize: 16
                                        font.weight: Font.Bold
                                    }
                                    StatusTag {
                                        Layout.alignment: Qt.AlignTop
                                        text: controller.statusText
                                        color: chipTone.color
                                        SerialTone {
                                            id: chipTone
                                            tone: controller.statusTone
                                        }
                                    }
                                }
                                Repeater {
                                    model: controller.cardLines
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
                            controller: controller
                            router: page.entry ? page.entry.router : null
                        }
                        ToolButton {
                            objectName: "serialSearchWide"
                            enabled: !controller.loading
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/search.svg"
                            onClicked: controller.lookUp()
                        }
                        FilledButton {
                            objectName: "serialTraceButton"
                            enabled: !controller.loading
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/search.svg"
                            text: S.serialTraceTitle
                            onClicked: controller.lookUp()
                        }
                    }

                    // Before the first look-up: the history alone.
                    SerialHistoryPanel {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !controller.showTraceBoard
                        controller: controller
                    }

                    RowLayout {
                        objectName: "serialTraceBoard"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: controller.showTraceBoard
                        spacing: 16

                        ColumnLayout {
                            Layout.preferredWidth: 420
                            Layout.maximumWidth: 420
                            Layout.fillHeight: true
                            visible: controller.hasRecord || controller.hasHistory
                            spacing: 16
                            SerialArchiveCard {
                                objectName: "serialArchiveCard"
                                Layout.fillWidth: true
                                visible: controller.hasRecord
                                controller: controller
                                onOpenLocation: location => page.go(location)
                            }
                            SerialHistoryPanel {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: controller.hasHistory
                                controller: controller
                            }
                            Item {
                                Layout.fillHeight: true
                                visible: !controller.hasHistory
                            }
                        }

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            SerialTimelineCard {
                                anchors.fill: parent
                                visible: controller.hasRecord
                                controller: controller
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                running: controller.loading
                                visible: running
                            }
                            Text {
                                objectName: "serialErrorWide"
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 32)
                                visible: controller.hasError
                                text: controller.errorText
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
