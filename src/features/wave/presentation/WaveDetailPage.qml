pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One wave: its header with the last run's result, run (or retry) and cancel after a
// confirmation, and the member pickings with their failure reasons and product lines. A long
// press on a member's number opens it on the outbound page. Two panes from the wide width, one
// scrolling list with pull-to-refresh below it.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property WaveDetailController detail: entry ? entry.holder as WaveDetailController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property int body: detail ? detail.body : PagePhase.Loading

    color: Theme.scaffoldBackgroundColor

    // The wave is read once the page is shown.
    Component.onCompleted: {
        if (page.detail)
            page.detail.refresh();
    }

    component HeaderCard: OrvaneCard {
        marginHorizontal: 0
        ColumnLayout {
            width: parent.width
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "waveDetailNumber"
                    Layout.fillWidth: true
                    text: page.detail.waveNumber
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.colorScheme.onSurface
                }
                StatusTag {
                    objectName: "waveDetailStatus"
                    Layout.alignment: Qt.AlignTop
                    text: page.detail.statusLabel
                    color: page.detail.statusColor
                }
            }
            Text {
                Layout.fillWidth: true
                text: page.detail.headerLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            // The wave's steps that wait in the offline queue.
            Text {
                objectName: "waveDetailWaiting"
                Layout.fillWidth: true
                visible: text !== ""
                text: page.detail.waitingText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.semantic.semanticWarning
            }
            Rectangle {
                objectName: "waveResultBox"
                Layout.fillWidth: true
                visible: page.detail.hasResult
                implicitHeight: resultText.implicitHeight + 20
                radius: 8
                color: Qt.rgba(page.detail.resultColor.r, page.detail.resultColor.g, page.detail.resultColor.b, 0.12)
                border.width: 1
                border.color: page.detail.resultColor
                Text {
                    id: resultText
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.detail.resultText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: page.detail.resultColor
                }
            }
        }
    }

    component RunButton: FilledButton {
        objectName: "waveRun"
        text: page.detail.runLabel
        enabled: page.detail.runEnabled
        onClicked: page.detail.confirmRun()
    }

    component CancelButton: OutlinedButton {
        objectName: "waveCancel"
        text: S.cancel
        enabled: page.detail.cancelEnabled
        onClicked: page.detail.confirmCancel()
    }

    component MembersHeading: Text {
        text: S.waveMembers
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Theme.colorScheme.onSurface
    }

    component MemberCard: OrvaneCard {
        id: member

        required property string pickingNumber
        required property string partnerLine
        required property string stateText
        required property color stateColor
        required property string errorLine
        required property var productLines
        required property int index

        objectName: "waveMember" + member.index
        marginHorizontal: 0
        // The mouse opens a member by a long press on its number; the keys open it from the card.
        focusable: true
        onTapped: page.detail.openMember(member.index)
        onLongPressed: page.detail.openMember(member.index)

        ColumnLayout {
            width: parent.width
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "waveMemberNumber" + member.index
                    Layout.fillWidth: true
                    text: member.pickingNumber
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.colorScheme.onSurface
                    TapHandler {
                        onLongPressed: page.detail.openMember(member.index)
                    }
                }
                Text {
                    objectName: "waveMemberState" + member.index
                    Layout.alignment: Qt.AlignTop
                    text: member.stateText
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: member.stateColor
                }
            }
            Text {
                Layout.fillWidth: true
                text: member.partnerLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            Text {
                objectName: "waveMemberError" + member.index
                Layout.fillWidth: true
                visible: member.errorLine !== ""
                text: member.errorLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.semantic.semanticError
            }
            Repeater {
                model: member.productLines
                delegate: Component {
                    RowLayout {
                        id: productLine
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            text: productLine.modelData.sku
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: Theme.colorScheme.onSurface

                            ElisionTip {}
                        }
                        Text {
                            text: productLine.modelData.qty
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: Theme.colorScheme.onSurface
                        }
                    }
                }
            }
        }
    }

    // The state's view while the wave is not shown: loading, or a retry after a failed read.
    component StateView: Item {
        BusyIndicator {
            objectName: "waveDetailLoading"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: page.body === PagePhase.Loading
            running: visible
        }
        FilledButton {
            objectName: "waveDetailRetry"
            anchors.centerIn: parent
            visible: page.body === PagePhase.Failure
            text: S.retry
            onClicked: page.detail.refresh()
        }
    }

    // Wide: a plain page; the detail layout brings its own header.
    Item {
        anchors.fill: parent
        visible: page.wide

        StateView {
            anchors.fill: parent
            visible: page.body !== PagePhase.Ready
        }
        WideDetailLayout {
            objectName: "waveDetailWide"
            anchors.fill: parent
            visible: page.body === PagePhase.Ready
            backLabel: S.navWave
            router: page.entry ? page.entry.router : null
            title: page.detail.waveNumber
            rowHeight: Math.max(320, page.height - 120)
            actions: wideActions
            summary: HeaderCard {}
            panel: Item {
                MembersHeading {
                    id: wideHeading
                    x: 4
                }
                ListView {
                    objectName: "waveMembersWide"
                    anchors.top: wideHeading.bottom
                    anchors.topMargin: 8
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    clip: true
                    spacing: 4
                    // Room for a card's focus ring inside the clip, clear of the scroll bar.
                    topMargin: 4
                    bottomMargin: 4
                    leftMargin: 6
                    rightMargin: 14
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.detail.members
                    delegate: MemberCard {
                        width: ListView.view.width - 20
                    }
                    ScrollBar.vertical: ScrollBar {}
                }
            }
        }
    }

    // The wide header's actions; the detail layout takes them into its header.
    Row {
        id: wideActions
        spacing: 12
        RunButton {
            objectName: "waveRunWide"
        }
        CancelButton {
            objectName: "waveCancelWide"
        }
    }

    // Narrow: one scrolling list.
    AdaptiveScaffold {
        anchors.fill: parent
        visible: !page.wide
        title: S.navWave
        backLabel: S.navWave
        entry: page.entry

        Item {
            StateView {
                anchors.fill: parent
                visible: page.body !== PagePhase.Ready
            }
            Flickable {
                id: narrowList
                objectName: "waveMembersNarrow"
                anchors.fill: parent
                visible: page.body === PagePhase.Ready
                clip: true
                contentWidth: width
                contentHeight: narrowColumn.height + 16
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: narrowColumn
                    x: 12
                    y: 8
                    width: narrowList.width - 24
                    spacing: 12
                    HeaderCard {
                        width: parent.width
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        RunButton {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                        CancelButton {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                    }
                    MembersHeading {}
                    Column {
                        width: parent.width
                        spacing: 4
                        Repeater {
                            model: page.detail.members
                            delegate: MemberCard {
                                width: narrowColumn.width
                            }
                        }
                    }
                }
            }
            PullToRefresh {
                flickable: narrowList
                visible: narrowList.visible
                refreshing: page.body === PagePhase.Loading
                onRefresh: page.detail.refresh()
            }
        }
    }
}
