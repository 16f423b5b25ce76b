pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One return: its header, and by its status the receive section (approved and being received)
// and the settle section (being received). Narrow: one scrolling column; from the wide width a
// detail layout with one tab per section. Both buttons wait while a step runs. A return that
// cannot be fetched shows the failure with a retry and the way back.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property RmaDetailController controller: entry ? entry.holder as RmaDetailController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property bool showsDetail: controller !== null && controller.body === PagePhase.Ready

    function backToList() {
        if (page.entry)
            page.entry.router.go(page.entry.parentLocation);
    }

    color: Theme.scaffoldBackgroundColor

    component HeaderCard: OrvaneCard {
        marginHorizontal: page.wide ? 0 : 12
        ColumnLayout {
            width: parent.width
            spacing: 6
            Text {
                objectName: "rmaDetailNumber"
                Layout.fillWidth: true
                text: page.controller ? page.controller.number : ""
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font.pixelSize: 16
                font.weight: Font.Bold
                color: Theme.colorScheme.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: page.controller ? page.controller.subtitle : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
        }
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Theme.colorScheme.onSurface
    }

    // Loading and failure, the same in both layouts.
    component StateView: Item {
        BusyIndicator {
            objectName: "rmaDetailLoading"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: page.controller && page.controller.body === PagePhase.Loading
            running: visible
        }
        Column {
            objectName: "rmaDetailFailure"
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
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                OutlinedButton {
                    objectName: "rmaDetailBack"
                    text: S.rmaBackToList
                    onClicked: page.backToList()
                }
                FilledButton {
                    objectName: "rmaDetailRetry"
                    text: S.retry
                    onClicked: page.controller.retry()
                }
            }
        }
    }

    AdaptiveScaffold {
        anchors.fill: parent
        visible: !page.wide
        title: S.navRma
        backLabel: S.navRma
        entry: page.entry

        Item {
            StateView {
                anchors.fill: parent
            }
            Flickable {
                objectName: "rmaDetailNarrow"
                anchors.fill: parent
                visible: page.showsDetail && !page.wide
                contentWidth: width
                contentHeight: narrowColumn.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}
                ColumnLayout {
                    id: narrowColumn
                    y: 12
                    width: parent.width
                    spacing: 12
                    HeaderCard {
                        Layout.fillWidth: true
                    }
                    SectionTitle {
                        Layout.leftMargin: 16
                        visible: page.controller && page.controller.offersReceive
                        text: S.rmaReceive
                    }
                    RmaReceiveSection {
                        controller: page.controller
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        visible: page.controller && page.controller.offersReceive
                    }
                    Divider {
                        Layout.fillWidth: true
                        visible: page.controller && page.controller.offersSettle
                    }
                    SectionTitle {
                        Layout.leftMargin: 16
                        visible: page.controller && page.controller.offersSettle
                        text: S.rmaSettle
                    }
                    RmaSettleSection {
                        controller: page.controller
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        visible: page.controller && page.controller.offersSettle
                    }
                }
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: page.wide

        StateView {
            anchors.fill: parent
        }

        WideDetailLayout {
            objectName: "rmaDetailWide"
            anchors.fill: parent
            visible: page.showsDetail
            backLabel: S.navRma
            customBack: true
            router: page.entry ? page.entry.router : null
            onBack: page.backToList()
            title: page.controller ? page.controller.number : ""
            rowHeight: Math.max(320, page.height - 120)
            summary: HeaderCard {}
            tabs: !page.controller ? [] : page.controller.offersSettle ? [receiveTab, settleTab]
                  : page.controller.offersReceive ? [receiveTab] : []
        }
    }

    // The wide layout's tabs; the layout takes them into its tab panel.
    Item {
        visible: false
        DetailTab {
            id: receiveTab
            label: S.rmaReceive
            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: wideReceive.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}
                RmaReceiveSection {
                    id: wideReceive
                    controller: page.controller
                    x: 16
                    y: 16
                    width: parent.width - 32
                    suffix: "Wide"
                }
            }
        }
        DetailTab {
            id: settleTab
            label: S.rmaSettle
            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: wideSettle.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}
                RmaSettleSection {
                    id: wideSettle
                    controller: page.controller
                    x: 16
                    y: 16
                    width: parent.width - 32
                    suffix: "Wide"
                }
            }
        }
    }
}
