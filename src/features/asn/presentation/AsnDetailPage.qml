pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One advance shipping notice: its header, the confirmed arrival matches, a field that finds a
// line by its SKU (Enter; the field keeps the focus for the next scan), the lines, and the
// receive, putaway and declare actions its status offers. From the wide width the header and the
// actions stand beside the lines.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property AsnDetailController controller: entry ? entry.holder as AsnDetailController : null
    readonly property bool wide: Breakpoints.isDetailWide(Window.width)

    color: Theme.scaffoldBackgroundColor

    Component.onCompleted: {
        if (page.controller)
            page.controller.reload();
    }

    Connections {
        target: page.controller
        function onLocateRequested(row) {
            const max = Math.max(0, lines.contentHeight - lines.height);
            scroll.to = lines.originY + page.controller.locateOffset(row, max);
            scroll.restart();
        }
    }

    NumberAnimation {
        id: scroll
        target: lines
        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
    }

    AdaptiveScaffold {
        anchors.fill: parent
        // Wide, the header names the notice after its parent page.
        title: page.wide && page.controller && page.controller.number !== "" ? page.controller.number
                                                                               : S.navInbound
        backLabel: S.navInbound
        entry: page.entry

        Item {
            BusyIndicator {
                objectName: "asnDetailLoading"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: page.controller && page.controller.body === PagePhase.Loading
                running: visible
            }

            Column {
                objectName: "asnDetailFailure"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                spacing: 12
                visible: page.controller && page.controller.body === PagePhase.Failure
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.controller ? page.controller.failureText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: Theme.semantic.semanticError
                }
                FilledButton {
                    objectName: "asnDetailRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.retry
                    onClicked: page.controller.reload()
                }
            }

            Item {
                id: ready
                anchors.fill: parent
                anchors.margins: 12
                visible: page.controller && page.controller.body === PagePhase.Ready

                // The summary: the header card, and on a wide window the actions below it.
                Column {
                    id: summary
                    width: page.wide ? Math.min(360, ready.width * 0.35) : ready.width
                    spacing: 8

                    OrvaneCard {
                        width: parent.width
                        marginHorizontal: 0
                        Column {
                            width: parent.width
                            spacing: 6
                            RowLayout {
                                width: parent.width
                                spacing: 8
                                Text {
                                    objectName: "asnDetailNumber"
                                    Layout.fillWidth: true
                                    text: page.controller ? page.controller.number : ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 17
                                    font.weight: Font.Bold
                                    color: Theme.colorScheme.onSurface

                                    ElisionTip {}
                                }
                                // Made once the page has its holder, whose rules colour the status.
                                Repeater {
                                    model: page.controller ? 1 : 0
                                    StatusTag {
                                        text: page.controller.statusLabel
                                        color: page.controller.statusColor
                                    }
                                }
                            }
                            Text {
                                width: parent.width
                                text: page.controller ? page.controller.headerInfo : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: Theme.semantic.textSecondary
                            }
                        }
                    }

                    AsnMatchSection {
                        width: parent.width
                        visible: page.controller && page.controller.matches.length > 0
                        matches: page.controller ? page.controller.matches : []
                    }

                    GridLayout {
                        visible: page.wide
                        width: parent.width
                        columns: 2
                        columnSpacing: 8
                        rowSpacing: 8
                        OutlinedButton {
                            objectName: "asnDeclareWide"
                            Layout.columnSpan: 2
                            Layout.fillWidth: true
                            enabled: page.controller && page.controller.canDeclare
                            icon.source: WidgetRules.icon("assignment")
                            text: S.asnDeclareConfirm
                            onClicked: page.controller.openDeclare()
                        }
                        FilledButton {
                            objectName: "asnReceiveWide"
                            Layout.fillWidth: true
                            enabled: page.controller && page.controller.canReceive
                            text: S.asnActionReceive
                            onClicked: page.controller.openReceive()
                        }
                        Button {
                            objectName: "asnPutawayWide"
                            Layout.fillWidth: true
                            enabled: page.controller && page.controller.canPutaway
                            text: S.asnActionPutaway
                            onClicked: page.controller.openPutaway()
                        }
                    }
                }

                // The lines: the locate field above them, the actions below on a narrow window.
                Item {
                    id: panel
                    x: page.wide ? summary.width + 16 : 0
                    y: page.wide ? 0 : summary.height + 8
                    width: ready.width - x
                    height: ready.height - y

                    ScanField {
                        id: locateField
                        objectName: "asnLocateField"
                        width: parent.width
                        label: S.asnScanLocateHint
                        router: page.entry ? page.entry.router : null
                        focusOnShow: true
                        onSubmitted: code => page.controller.locate(code)
                    }

                    ListView {
                        id: lines
                        objectName: "asnLines"
                        anchors.top: locateField.bottom
                        anchors.topMargin: 8
                        anchors.bottom: narrowActions.visible ? narrowActions.top : parent.bottom
                        anchors.bottomMargin: 8
                        width: parent.width
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: page.controller ? page.controller.lines : null
                        delegate: AsnLineTile {
                            width: ListView.view.width
                        }
                        ScrollBar.vertical: ScrollBar {}
                    }

                    ColumnLayout {
                        id: narrowActions
                        visible: !page.wide
                        anchors.bottom: parent.bottom
                        width: parent.width
                        spacing: 8
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            FilledButton {
                                objectName: "asnReceive"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                enabled: page.controller && page.controller.canReceive
                                text: S.asnActionReceive
                                onClicked: page.controller.openReceive()
                            }
                            Button {
                                objectName: "asnPutaway"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                enabled: page.controller && page.controller.canPutaway
                                text: S.asnActionPutaway
                                onClicked: page.controller.openPutaway()
                            }
                        }
                        OutlinedButton {
                            objectName: "asnDeclare"
                            Layout.fillWidth: true
                            enabled: page.controller && page.controller.canDeclare
                            icon.source: WidgetRules.icon("assignment")
                            text: S.asnDeclareConfirm
                            onClicked: page.controller.openDeclare()
                        }
                    }
                }
            }
        }
    }
}
