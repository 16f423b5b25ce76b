pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One loading list: its header, its lines and, once handed over, the handover; below them the
// operations its status allows. Cancel, mark loaded and removing a line ask first; handing over
// asks for the receiver; adding pickings scans them in a dialog.
Rectangle {
    id: page

    property PageEntry entry: null

    color: Theme.scaffoldBackgroundColor

    LoadingDetailController {
        id: controller
        Component.onCompleted: controller.open(page.entry ? page.entry.idText : "")
    }

    LoadingHandoverDialog {
        id: handoverDialog
        controller: controller
    }

    LoadingAddPickingDialog {
        id: addDialog
        controller: controller
    }

    component Fact: RowLayout {
        id: fact
        required property string title
        required property string subtitle
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.preferredWidth: 88
            Layout.alignment: Qt.AlignTop
            text: fact.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            color: Theme.semantic.textTertiary
        }
        Text {
            Layout.fillWidth: true
            text: fact.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Theme.colorScheme.onSurface
        }
    }

    component CardTitle: Text {
        textFormat: Text.PlainText
        font.pixelSize: Theme.textTheme.titleSmall.pixelSize
        font.weight: Font.DemiBold
        color: Theme.colorScheme.onSurface
    }

    component OperationButton: Button {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        // 10 between the buttons, as on the outbound card, with the column's 4.
        Layout.topMargin: 6
        Layout.preferredHeight: 48
        enabled: !controller.busy
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: controller.title
        backLabel: S.navLoading
        customBack: true
        router: page.entry ? page.entry.router : null
        onBack: {
            if (page.entry)
                page.entry.router.go("/wms/loading");
        }

        PageBody {
            Item {
                BusyIndicator {
                    objectName: "loadingDetailProgress"
                    anchors.centerIn: parent
                    visible: controller.body === "loading"
                    running: visible
                }

                Column {
                    objectName: "loadingDetailError"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: 12
                    visible: controller.body === "error"
                    Text {
                        width: parent.width
                        text: controller.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                        color: Theme.colorScheme.onSurface
                    }
                    OutlinedButton {
                        objectName: "loadingDetailRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.loadingRetry
                        onClicked: controller.retry()
                    }
                }

                ScrollView {
                    id: scroll
                    anchors.fill: parent
                    visible: controller.body === "list"
                    contentWidth: availableWidth
                    clip: true

                    ColumnLayout {
                        width: scroll.availableWidth
                        spacing: 4

                        Item {
                            Layout.preferredHeight: 4
                        }

                        OrvaneCard {
                            objectName: "loadingHeaderCard"
                            Layout.fillWidth: true
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Text {
                                        Layout.fillWidth: true
                                        text: controller.loadingNumber
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                                        font.weight: Font.DemiBold
                                        color: Theme.colorScheme.onSurface
                                    }
                                    LoadingStatusTag {
                                        objectName: "loadingDetailStatus"
                                        text: controller.statusLabel
                                        tone: controller.statusTone
                                    }
                                }
                                Repeater {
                                    model: controller.facts
                                    delegate: Fact {}
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: controller.countsText
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                    color: Theme.semantic.textTertiary
                                }
                            }
                        }

                        OrvaneCard {
                            objectName: "loadingLinesCard"
                            Layout.fillWidth: true
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                CardTitle {
                                    text: S.loadingLines
                                }
                                Text {
                                    objectName: "loadingLinesEmpty"
                                    visible: !controller.hasLines
                                    text: S.loadingLineEmpty
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                    color: Theme.semantic.textTertiary
                                }
                                Repeater {
                                    model: controller.lines
                                    delegate: LoadingPickingRow {
                                        required property int index
                                        required title
                                        required subtitle
                                        required trailing
                                        objectName: "loadingLineRow"
                                        Layout.fillWidth: true
                                        buttonIcon: controller.canEditLines ? "remove_circle_outline" : ""
                                        buttonTip: S.loadingRemoveLine
                                        buttonEnabled: !controller.busy
                                        onButtonClicked: controller.removeLine(index)
                                    }
                                }
                            }
                        }

                        OrvaneCard {
                            objectName: "loadingHandoverCard"
                            Layout.fillWidth: true
                            visible: controller.handedOver
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                CardTitle {
                                    text: S.loadingHandoverInfo
                                }
                                Repeater {
                                    model: controller.handoverFacts
                                    delegate: Fact {}
                                }
                            }
                        }

                        Item {
                            Layout.preferredHeight: 8
                        }

                        OperationButton {
                            objectName: "loadingAddLinesButton"
                            visible: controller.canEditLines
                            flat: true
                            text: S.loadingAddLines
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/add.svg"
                            onClicked: addDialog.openNew()
                        }
                        OperationButton {
                            objectName: "loadingMarkLoadedButton"
                            visible: controller.canMarkLoaded
                            highlighted: true
                            text: S.loadingMarkLoaded
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/local_shipping.svg"
                            onClicked: controller.markLoaded()
                        }
                        OperationButton {
                            objectName: "loadingHandoverButton"
                            visible: controller.canHandover
                            highlighted: true
                            text: S.loadingHandover
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/fact_check.svg"
                            onClicked: handoverDialog.openEmpty()
                        }
                        OperationButton {
                            objectName: "loadingCancelButton"
                            visible: controller.canCancel
                            flat: true
                            text: S.loadingCancel
                            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/close.svg"
                            Layout.bottomMargin: 16
                            onClicked: controller.cancel()
                        }
                    }
                }
            }
        }
    }
}
