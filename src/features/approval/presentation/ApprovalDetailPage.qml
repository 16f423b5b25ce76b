pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// One approval request as the list handed it over: its facts and summary, and for a pending
// request approve and reject, after which the page closes and the list reloads. Two panes from
// the wide breakpoint, one scrolling column below it.
Item {
    id: page

    property PageEntry entry
    readonly property ApprovalDetailController detail: entry ? entry.holder as ApprovalDetailController : null
    readonly property bool wide: WidgetRules.isWide(Window.width)

    ApprovalCommentDialog {
        id: commentDialog
        onConfirmed: (idText, approving, comment) => {
            if (!page.detail)
                return;
            if (approving)
                page.detail.approve(comment);
            else
                page.detail.reject(comment);
        }
    }

    component FactRow: RowLayout {
        id: fact
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.preferredWidth: 110
            Layout.alignment: Qt.AlignTop
            text: fact.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.semantic.textTertiary
        }
        Text {
            Layout.fillWidth: true
            text: fact.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.colorScheme.onSurface
        }
    }

    component FactsCard: OrvaneCard {
        marginHorizontal: 0
        ColumnLayout {
            width: parent.width
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: page.detail.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                    font.weight: Theme.textTheme.titleMedium.weight
                    color: Theme.colorScheme.onSurface
                }
                StatusTag {
                    objectName: "approvalDetailStatus"
                    Layout.alignment: Qt.AlignTop
                    text: page.detail.statusText
                    color: page.detail.statusColor
                }
            }
            Text {
                visible: page.detail.stepLine !== ""
                text: page.detail.stepLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.semantic.textSecondary
            }
            ProgressBar {
                Layout.fillWidth: true
                visible: page.detail.stepLine !== ""
                value: page.detail.progress
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.semantic.hairline
            }
            FactRow { label: S.approvalBizType; value: page.detail.bizTypeText }
            FactRow { label: S.approvalBizRef; value: page.detail.bizRef }
            FactRow { label: S.approvalApplicant; value: page.detail.applicantText }
            FactRow { label: S.approvalCreatedAt; value: page.detail.createdAtText }
        }
    }

    component SummaryCard: OrvaneCard {
        marginHorizontal: 0
        ColumnLayout {
            width: parent.width
            spacing: 8
            Text {
                text: S.approvalSummary
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface
            }
            Text {
                Layout.fillWidth: true
                text: page.detail.summaryText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.colorScheme.onSurface
            }
            Text {
                Layout.topMargin: 8
                visible: page.detail.comment !== ""
                text: S.approvalComment
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.colorScheme.onSurface
            }
            Text {
                Layout.fillWidth: true
                visible: page.detail.comment !== ""
                text: page.detail.comment
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.colorScheme.onSurface
            }
        }
    }

    component ActionRow: RowLayout {
        spacing: 12
        ApprovalDecisionButton {
            objectName: "approvalDetailReject"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            enabled: page.detail.canAct
            text: S.approvalReject
            icon.source: WidgetRules.icon("close")
            accent: page.detail.rejectColor
            onClicked: commentDialog.ask(page.entry ? page.entry.idText : "", page.detail.bizRef, false)
        }
        ApprovalDecisionButton {
            objectName: "approvalDetailApprove"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            enabled: page.detail.canAct
            text: S.approvalApprove
            icon.source: WidgetRules.icon("check")
            filled: true
            accent: Theme.colorScheme.primary
            onClicked: commentDialog.ask(page.entry ? page.entry.idText : "", page.detail.bizRef, true)
        }
    }

    WideDetailLayout {
        objectName: "approvalDetailWide"
        anchors.fill: parent
        visible: page.wide
        backLabel: S.navApproval
        router: page.entry ? page.entry.router : null
        title: page.detail.title
        rowHeight: Math.max(320, page.height - 120)
        actions: page.detail.pending ? wideActions : null
        summary: FactsCard {}
        panel: Item {
            SummaryCard {
                width: parent.width
            }
        }
    }

    Item {
        id: wideActions
        implicitWidth: 280
        implicitHeight: wideActionRow.implicitHeight
        width: 280
        height: implicitHeight
        visible: page.wide && page.detail.pending
        ActionRow {
            id: wideActionRow
            objectName: "approvalDetailActionsWide"
            anchors.fill: parent
        }
    }

    AdaptiveScaffold {
        objectName: "approvalDetailNarrow"
        anchors.fill: parent
        visible: !page.wide
        title: S.approvalDetailTitle
        backLabel: S.navApproval
        entry: page.entry

        Flickable {
            contentWidth: width
            contentHeight: narrowColumn.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: narrowColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                FactsCard { Layout.fillWidth: true }
                SummaryCard { Layout.fillWidth: true }
                ActionRow {
                    objectName: "approvalDetailActionsNarrow"
                    Layout.fillWidth: true
                    visible: page.detail.pending
                }
            }
        }
    }
}
