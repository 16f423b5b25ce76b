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
    readonly property LoadingDetailController controller: entry ? entry.holder as LoadingDetailController : null

    color: Theme.scaffoldBackgroundColor

    Component.onCompleted: {
        if (page.controller)
            page.controller.open(page.entry.idText);
    }

    // The operation that had the keyboard focus last, while no other control has taken it since.
    property Item focusedOperation: null

    // A keyboard user's focus stays among the operations: when the one that had it is no longer
    // offered (the status moved on), the first operation still offered takes it once the call has
    // ended and the buttons are enabled again. The window may have moved the focus off the button
    // already (a button that is switched off or hidden drops it), so the page remembers which one
    // it was; it passes the focus on only while no other control has taken it meanwhile.
    function passOperationFocus() {
        const held = page.focusedOperation;
        if (!held || held.visible)
            return;
        const focused = page.Window.activeFocusItem;
        if (focused && focused !== held && focused.activeFocusOnTab && focused.visible && focused.enabled)
            return;
        const operations = [addLinesButton, markLoadedButton, handoverButton, cancelButton];
        for (const button of operations) {
            if (button.visible && button.enabled) {
                button.forceActiveFocus(Qt.TabFocusReason);
                return;
            }
        }
    }

    // After the bindings that show and enable the buttons have followed the change.
    Timer {
        id: focusPass
        interval: 0
        onTriggered: page.passOperationFocus()
    }

    Connections {
        target: page.controller
        function onBusyChanged() {
            focusPass.restart();
        }
    }

    LoadingHandoverDialog {
        id: handoverDialog
        controller: page.controller
    }

    LoadingAddPickingDialog {
        id: addDialog
        controller: page.controller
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
        id: operation
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        // 10 between the buttons, as on the outbound card, with the column's 4.
        Layout.topMargin: 6
        Layout.preferredHeight: 48
        enabled: !page.controller.busy
        onVisibleChanged: focusPass.restart()
        onActiveFocusChanged: {
            if (activeFocus)
                page.focusedOperation = operation;
        }
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: page.controller.title
        backLabel: S.navLoading
        entry: page.entry

        PageBody {
            Item {
                BusyIndicator {
                    objectName: "loadingDetailProgress"
                    anchors.centerIn: parent
                    visible: page.controller.body === PagePhase.Loading
                    running: visible
                }

                Column {
                    objectName: "loadingDetailError"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: 12
                    visible: page.controller.body === PagePhase.Failure
                    Text {
                        width: parent.width
                        text: page.controller.errorText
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
                        onClicked: page.controller.retry()
                    }
                }

                ScrollView {
                    id: scroll
                    anchors.fill: parent
                    visible: page.controller.body === PagePhase.Ready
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
                                        text: page.controller.loadingNumber
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                                        font.weight: Font.DemiBold
                                        color: Theme.colorScheme.onSurface

                                        ElisionTip {}
                                    }
                                    StatusTag {
                                        objectName: "loadingDetailStatus"
                                        text: page.controller.statusLabel
                                        color: page.controller.statusColor
                                    }
                                }
                                Repeater {
                                    model: page.controller.facts
                                    delegate: Fact {}
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: page.controller.countsText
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
                                    visible: !page.controller.hasLines
                                    text: S.loadingLineEmpty
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                    color: Theme.semantic.textTertiary
                                }
                                Repeater {
                                    model: page.controller.lines
                                    delegate: LoadingPickingRow {
                                        required property int index
                                        required title
                                        required subtitle
                                        required trailing
                                        objectName: "loadingLineRow"
                                        Layout.fillWidth: true
                                        buttonIcon: page.controller.canEditLines ? "remove_circle_outline" : ""
                                        buttonTip: S.loadingRemoveLine
                                        buttonEnabled: !page.controller.busy
                                        onButtonClicked: page.controller.removeLine(index)
                                    }
                                }
                            }
                        }

                        OrvaneCard {
                            objectName: "loadingHandoverCard"
                            Layout.fillWidth: true
                            visible: page.controller.handedOver
                            ColumnLayout {
                                width: parent.width
                                spacing: 8
                                CardTitle {
                                    text: S.loadingHandoverInfo
                                }
                                Repeater {
                                    model: page.controller.handoverFacts
                                    delegate: Fact {}
                                }
                            }
                        }

                        Item {
                            Layout.preferredHeight: 8
                        }

                        OperationButton {
                            id: addLinesButton
                            objectName: "loadingAddLinesButton"
                            visible: page.controller.canEditLines
                            flat: true
                            text: S.loadingAddLines
                            icon.source: WidgetRules.icon("add")
                            onClicked: addDialog.openNew()
                        }
                        OperationButton {
                            id: markLoadedButton
                            objectName: "loadingMarkLoadedButton"
                            visible: page.controller.canMarkLoaded
                            highlighted: true
                            text: S.loadingMarkLoaded
                            icon.source: WidgetRules.icon("local_shipping")
                            onClicked: page.controller.markLoaded()
                        }
                        OperationButton {
                            id: handoverButton
                            objectName: "loadingHandoverButton"
                            visible: page.controller.canHandover
                            highlighted: true
                            text: S.loadingHandover
                            icon.source: WidgetRules.icon("fact_check")
                            onClicked: handoverDialog.openEmpty()
                        }
                        OperationButton {
                            id: cancelButton
                            objectName: "loadingCancelButton"
                            visible: page.controller.canCancel
                            flat: true
                            text: S.loadingCancel
                            icon.source: WidgetRules.icon("close")
                            Layout.bottomMargin: 16
                            onClicked: page.controller.cancel()
                        }
                    }
                }
            }
        }
    }
}
