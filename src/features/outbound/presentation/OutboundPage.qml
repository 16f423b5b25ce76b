pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Where outbound pickings are worked: a picking number is scanned or typed, the picking shows as
// a card with its lines and the buttons for its next steps, and the recent pickings are listed
// below it (narrow) or in a table with state filters (wide). The scan field keeps the focus, so
// a hardware scanner can send number after number.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property OutboundPageController controller: page.entry ? page.entry.holder as OutboundPageController
                                                                     : null
    readonly property bool wide: WidgetRules.isWide(Window.width)

    // Opens the flow of a card button for the working picking. A click leaves the keys in the
    // scan field, which takes them back once the flow's dialog or sheet has closed.
    function openFlow(action: int) {
        switch (action) {
        case OutboundPageController.Check:
            OutboundSheets.openCheck(page.controller);
            break;
        case OutboundPageController.Pack:
            OutboundSheets.openPack(page.controller);
            break;
        case OutboundPageController.CaptureSn:
            const dialog = Qt.createComponent(AppUrls.url(AppUrls.OutboundSerialCaptureDialog))
                                 .createObject(page, { controller: page.controller }) as OutboundSerialCaptureDialog;
            dialog.open();
            break;
        case OutboundPageController.Photo:
            photoFlows.takePhoto();
            break;
        case OutboundPageController.CartonPhotos:
            photoFlows.showCartonPhotos();
            break;
        case OutboundPageController.ViewPhotos:
            photoFlows.showPhotos();
            break;
        }
    }

    // The question names the picking it cancels, whatever the page works on once it is answered.
    function confirmCancel() {
        OutboundSheets.askCancel(page.controller);
    }

    color: Theme.scaffoldBackgroundColor

    OutboundPhotoFlows {
        id: photoFlows
        controller: page.controller
    }

    // The same page opened again with another `?number=` looks that one up.
    Connections {
        target: page.entry
        function onLocationChanged() {
            if (page.controller)
                page.controller.lookUpQuery(page.entry.queryParameters);
        }
    }

    AdaptiveScaffold {
        id: scaffold
        anchors.fill: parent
        title: S.navOutbound
        backLabel: S.navWms
        entry: page.entry

        Item {
            BusyIndicator {
                objectName: "outboundLoading"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: !page.controller || page.controller.loading
                running: visible
            }

            // Narrow: one list that always scrolls — field, card, heading, recent pickings.
            Flickable {
                id: narrow
                objectName: "outboundNarrow"
                anchors.fill: parent
                visible: !page.wide && page.controller !== null && !page.controller.loading
                contentHeight: narrowColumn.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                flickableDirection: Flickable.VerticalFlick
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: narrowColumn
                    x: (narrow.width - width) / 2
                    y: 16
                    width: Math.min(narrow.width - 32, 720)
                    spacing: 12

                    OutboundScanField {
                        id: narrowScanField
                        objectName: "outboundScanFieldNarrow"
                        Layout.fillWidth: true
                        controller: page.controller
                        router: page.entry ? page.entry.router : null
                    }
                    OutboundPickingCard {
                        objectName: "outboundCardNarrow"
                        Layout.fillWidth: true
                        marginHorizontal: 0
                        visible: page.controller !== null && page.controller.hasWorking
                        controller: page.controller
                        router: page.entry ? page.entry.router : null
                        onFlowRequested: action => page.openFlow(action)
                        onCancelRequested: page.confirmCancel()
                    }
                    SectionHeader {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        title: S.outboundRecent
                    }
                    Text {
                        objectName: "outboundRecentEmpty"
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        visible: recentRows.count === 0
                        horizontalAlignment: Text.AlignHCenter
                        text: S.outboundRecentEmpty
                        textFormat: Text.PlainText
                        color: Theme.semantic.textTertiary
                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    }
                    Repeater {
                        id: recentRows
                        model: page.controller ? page.controller.recent : null
                        delegate: OutboundRecentRow {
                            id: recentRow
                            required property int index

                            objectName: "outboundRecentRow"
                            Layout.fillWidth: true
                            onTapped: page.controller.openRecent(recentRow.index)
                        }
                    }
                }
            }
            PullToRefresh {
                flickable: narrow
                visible: narrow.visible
                onRefresh: page.controller.refresh()
            }

            // Wide: tool row, card, table; the whole column scrolls when the window is short.
            Flickable {
                id: wideArea
                objectName: "outboundWide"
                anchors.fill: parent
                visible: page.wide && page.controller !== null && !page.controller.loading
                contentHeight: wideColumn.height + 24
                interactive: contentHeight > height
                clip: true

                ColumnLayout {
                    id: wideColumn
                    width: Math.min(1200, wideArea.width - 48)
                    // At least the tool row, the card and a table of 240.
                    height: Math.max(wideArea.height - 24, toolRow.implicitHeight + 12 + 240
                                     + (wideCard.visible ? wideCard.implicitHeight + 12 : 0))
                    x: (wideArea.width - width) / 2
                    y: 8
                    spacing: 12

                    RowLayout {
                        id: toolRow
                        Layout.fillWidth: true
                        spacing: 12
                        OutboundScanField {
                            id: wideScanField
                            objectName: "outboundScanFieldWide"
                            Layout.preferredWidth: 340
                            controller: page.controller
                            router: page.entry ? page.entry.router : null
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: page.controller ? page.controller.filterChips : []
                                delegate: Chip {
                                    id: chip
                                    required property var modelData
                                    required property int index
                                    objectName: "outboundFilterChip" + chip.index
                                    checkable: false
                                    focusPolicy: Qt.TabFocus
                                    checked: page.controller !== null && chip.modelData.value === page.controller.filter
                                    text: chip.modelData.label
                                    onClicked: page.controller.filter = chip.modelData.value
                                }
                            }
                        }
                    }
                    OutboundPickingCard {
                        id: wideCard
                        objectName: "outboundCardWide"
                        Layout.fillWidth: true
                        marginHorizontal: 0
                        visible: page.controller !== null && page.controller.hasWorking
                        controller: page.controller
                        router: page.entry ? page.entry.router : null
                        onFlowRequested: action => page.openFlow(action)
                        onCancelRequested: page.confirmCancel()
                    }
                    OutboundTable {
                        objectName: "outboundTable"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 240
                        Layout.preferredHeight: 240
                        controller: page.controller
                    }
                }
            }
        }
    }
}
