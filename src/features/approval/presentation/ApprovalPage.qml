pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The approval requests: cards with a search and status chips on a narrow window, the wide table
// from 600. Only the skeleton shows until the business types and the list have come.
Item {
    id: page

    property PageEntry entry
    readonly property ApprovalPageController controller: entry ? entry.holder as ApprovalPageController : null
    readonly property bool tableLayout: Breakpoints.isWide(Window.width)
    readonly property int body: controller ? controller.body : PagePhase.Loading
    readonly property bool canDecide: controller !== null && !controller.acting
    readonly property color stepColor: controller ? controller.stepColor : "transparent"
    // The least of a title kept beside its step tag in the table: a few characters.
    readonly property real leastTitle: 48

    // The comment dialog, made the first time a decision asks for it: most visits decide nothing,
    // and the page opens without making it.
    property ApprovalCommentDialog commentDialog: null

    function askComment(idText: string, number: string, approving: bool) {
        if (!page.commentDialog)
            page.commentDialog = commentDialogComponent.createObject(page) as ApprovalCommentDialog;
        page.commentDialog.ask(idText, number, approving);
    }

    Component {
        id: commentDialogComponent
        ApprovalCommentDialog {
            onConfirmed: (idText, approving, comment) => {
                if (!page.controller)
                    return;
                if (approving)
                    page.controller.approve(idText, comment);
                else
                    page.controller.reject(idText, comment);
            }
        }
    }

    // The five status chips; choosing one lists its requests, the chosen one too. Given a width,
    // they wrap onto a further line rather than run past it.
    component FilterChips: Flow {
        spacing: 8
        Repeater {
            model: page.controller ? page.controller.filterLabels : []
            delegate: Chip {
                required property string modelData
                required property int index
                objectName: "approvalFilter" + index
                checkable: false
                checked: page.controller !== null && page.controller.filterIndex === index
                text: modelData
                onClicked: page.controller.chooseFilter(index)
            }
        }
    }

    // Reject and approve of one request; `compact` for a table cell, else each takes half the width.
    component DecisionButtons: RowLayout {
        id: buttons
        property string idText
        property string number
        property bool compact: false
        spacing: compact ? 6 : 12
        ApprovalDecisionButton {
            objectName: "approvalRejectButton"
            Layout.fillWidth: !buttons.compact
            Layout.preferredWidth: buttons.compact ? -1 : 1
            compact: buttons.compact
            enabled: page.canDecide
            text: S.approvalReject
            accent: page.controller ? page.controller.rejectColor : Theme.colorScheme.primary
            onClicked: page.askComment(buttons.idText, buttons.number, false)
        }
        ApprovalDecisionButton {
            objectName: "approvalApproveButton"
            Layout.fillWidth: !buttons.compact
            Layout.preferredWidth: buttons.compact ? -1 : 1
            compact: buttons.compact
            enabled: page.canDecide
            text: S.approvalApprove
            filled: true
            accent: page.controller ? page.controller.approveColor : Theme.colorScheme.primary
            onClicked: page.askComment(buttons.idText, buttons.number, true)
        }
    }

    // Made only while it shows: a skeleton kept hidden went on changing its rows' widths, and the
    // window drew a frame for each change.
    TableComponentHost {
        anchors.fill: parent
        component: page.body === PagePhase.Loading ? skeletonComponent : null
    }

    Component {
        id: skeletonComponent
        SkeletonList {
            objectName: "approvalSkeleton"
        }
    }

    // Each layout is made the first time the window shows it, and kept: an opening makes only
    // the one it shows, and a resize across the breakpoint keeps the table's sorting and filters.
    property bool narrowMade
    property bool wideMade
    Binding on narrowMade {
        when: !page.tableLayout && page.Window.width > 0
        value: true
        restoreMode: Binding.RestoreNone
    }
    Binding on wideMade {
        when: page.tableLayout
        value: true
        restoreMode: Binding.RestoreNone
    }

    TableComponentHost {
        anchors.fill: parent
        visible: page.body !== PagePhase.Loading && !page.tableLayout
        component: page.narrowMade ? narrowComponent : null
    }

    TableComponentHost {
        anchors.fill: parent
        visible: page.body !== PagePhase.Loading && page.tableLayout
        component: page.wideMade ? wideComponent : null
    }

    // Narrow: app bar with the search, the chips, the cards.
    Component {
        id: narrowComponent
        ColumnLayout {
            objectName: "approvalNarrow"
            spacing: 0

            AppBar {
                Layout.fillWidth: true
                title: S.navApproval
                ToolButton {
                    objectName: "approvalSearchToggle"
                    icon.source: WidgetRules.icon("search")
                    ToolTip.visible: hovered
                    ToolTip.text: S.searchHintApprovals
                    onClicked: page.controller.toggleSearch()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 4
                Layout.topMargin: 8
                visible: page.controller !== null && page.controller.searchOpen
                SearchField {
                    id: searchField
                    objectName: "approvalSearchField"
                    Layout.fillWidth: true
                    placeholderText: S.searchHintApprovals
                    onTextEdited: page.controller.setSearchText(text)
                    onVisibleChanged: {
                        // Not from behind an open dialog: a resize leaves the keys where they are.
                        if (visible && !ModalPopups.anyOpen(Overlay.overlay))
                            forceActiveFocus();
                        else
                            text = "";
                    }
                }
                ToolButton {
                    objectName: "approvalSearchClose"
                    icon.source: WidgetRules.icon("close")
                    onClicked: page.controller.toggleSearch()
                }
            }
            // Every chip whole and clear of the window's edges, however long its language's
            // words: a strip to scroll would leave the last one against the edge, or cut.
            FilterChips {
                objectName: "approvalChips"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8
                Layout.bottomMargin: 8
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ErrorState {
                    anchors.fill: parent
                    visible: page.body === PagePhase.Failure
                    onRetry: page.controller.retry()
                }
                ListView {
                    id: cardList
                    objectName: "approvalCards"
                    anchors.fill: parent
                    // Scrolled cards pass under the chips, not over them.
                    clip: true
                    visible: page.body === PagePhase.Ready
                    // No cards are made behind the wide table.
                    model: page.controller && !page.tableLayout ? page.controller.cards : null
                    boundsBehavior: Flickable.DragOverBounds
                    flickableDirection: Flickable.VerticalFlick
                    topMargin: emptyList.visible ? emptyList.height : 4

                    // Gives the keys to the nearest pending card after `index` (else before it);
                    // while a page lies above, the card is only remembered as the list's focus and
                    // takes the keys when the list shows again.
                    function passOnFrom(index: int) {
                        const order = [];
                        for (let i = index + 1; i < cardList.count; ++i)
                            order.push(i);
                        for (let i = index - 1; i >= 0; --i)
                            order.push(i);
                        for (const i of order) {
                            let next = cardList.itemAtIndex(i);
                            if (!next) {
                                cardList.positionViewAtIndex(i, ListView.Contain);
                                next = cardList.itemAtIndex(i);
                            }
                            if (next && next["pending"] === true) {
                                if (cardList.activeFocus)
                                    next.forceActiveFocus(Qt.TabFocusReason);
                                else
                                    next.focus = true;
                                return;
                            }
                        }
                    }
                    bottomMargin: 8
                    delegate: OrvaneCard {
                        id: card

                        required property string idText
                        required property string title
                        required property string statusLabel
                        required property color statusColor
                        required property string stepText
                        required property string subtitle
                        required property bool pending
                        required property string number
                        required property int index

                        objectName: "approvalCard" + index
                        width: ListView.view.width
                        interactive: true
                        // Decided from the detail it opened (the card itself kept the keys
                        // beneath it): the worker goes on with the next pending card.
                        onPendingChanged: {
                            if (!card.pending && card.focus)
                                cardList.passOnFrom(card.index);
                        }
                        onTapped: page.controller.openDetail(card.idText)
                        onLongPressed: {
                            if (card.pending)
                                page.controller.confirmCancel(card.idText);
                        }

                        ColumnLayout {
                            width: parent.width
                            spacing: 6
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    Layout.fillWidth: true
                                    text: card.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    color: Theme.colorScheme.onSurface

                                    ElisionTip {}
                                }
                                StatusTag {
                                    Layout.alignment: Qt.AlignTop
                                    text: card.statusLabel
                                    color: card.statusColor
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                visible: card.subtitle !== "" || card.stepText !== ""
                                Text {
                                    Layout.fillWidth: true
                                    text: card.subtitle
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    color: Theme.semantic.textSecondary

                                    ElisionTip {}
                                }
                                StatusTag {
                                    Layout.alignment: Qt.AlignTop
                                    visible: card.stepText !== ""
                                    text: card.stepText
                                    color: page.stepColor
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                implicitHeight: 1
                                visible: card.pending
                                color: Theme.semantic.hairline
                            }
                            DecisionButtons {
                                Layout.fillWidth: true
                                visible: card.pending
                                idText: card.idText
                                number: card.number
                            }
                        }
                    }
                }
                // A decision by keys goes on to the next pending card, as in the wide table.
                RowFocusKeeper {
                    rows: cardList
                    table: cardList
                }
                // No row left: the message scrolls with the list, so a pull still refreshes.
                EmptyState {
                    id: emptyList
                    objectName: "approvalCardsEmpty"
                    parent: cardList.contentItem
                    y: -height
                    width: cardList.width
                    height: Math.max(page.height / 2, 200)
                    visible: page.controller !== null && page.controller.noCards
                    message: S.approvalEmpty
                    iconName: "inbox"
                }
                PullToRefresh {
                    flickable: cardList
                    visible: cardList.visible
                    refreshing: page.controller !== null && page.controller.refreshing
                    onRefresh: page.controller.refresh()
                }
            }
        }
    }

    // Wide: the table carries the title, the chips and the search.
    Component {
        id: wideComponent
        Item {
            objectName: "approvalWide"

            ErrorState {
                anchors.fill: parent
                visible: page.body === PagePhase.Failure
                onRetry: page.controller.retry()
            }
            WideEntityTable {
                objectName: "approvalTable"
                anchors.fill: parent
                visible: page.body === PagePhase.Ready
                // No rows are made behind the narrow cards.
                source: page.controller && page.tableLayout ? page.controller.table : null
                title: S.navApproval
                searchHint: S.searchHintApprovals
                filterBar: chipsComponent
                empty: emptyComponent
                columnDelegates: [titleCell, secondaryCell, secondaryCell, secondaryCell, statusCell, secondaryCell, decisionCell]
            }
        }
    }

    Component {
        id: chipsComponent
        FilterChips {}
    }

    Component {
        id: emptyComponent
        EmptyState {
            message: S.approvalEmpty
            iconName: "inbox"
        }
    }

    // Columns: 0 title (bold, step tag), 1-3 and 5 secondary texts, 4 status tag, 6 decisions.
    // Each column has a cell of its own that makes only what it shows: one cell of every kind,
    // most of it hidden, made the page stall for a tenth of a second as it opened.
    // A cell of a column that draws from its row beyond the text: the step, status and decision.
    component RowCell: TableRowCell {
        property int column
        property int row
        property string text
        property bool numeric
        alignEnd: numeric
        readonly property var info: page.controller ? page.controller.tableRow(row, page.controller.tableRevision) : ({})
    }

    Component {
        id: titleCell
        RowCell {
            id: cell
            TableCellText {
                id: title
                objectName: "approvalTitleText"
                text: cell.text
                bold: true
            }
            // The step gives way to the title when the column has given way: a title cut to its
            // ellipsis beside "2/2" tells the worker nothing. The detail page still shows it.
            StatusTag {
                visible: text !== "" && cell.width - 24 >= implicitWidth + 8 + Math.min(title.implicitWidth, page.leastTitle)
                text: cell.info.stepText ?? ""
                color: page.stepColor
            }
        }
    }

    Component {
        id: secondaryCell
        TablePlainCell {
            color: Theme.semantic.textSecondary
        }
    }

    Component {
        id: statusCell
        RowCell {
            id: cell
            // Only for a row that exists: its rules colour the status.
            StatusTag {
                visible: cell.info.statusColor !== undefined
                text: cell.info.statusLabel ?? ""
                color: cell.info.statusColor ?? "transparent"
            }
        }
    }

    Component {
        id: decisionCell
        RowCell {
            id: cell
            Repeater {
                model: cell.info.pending ?? false ? 1 : 0
                DecisionButtons {
                    compact: true
                    idText: cell.info.idText ?? ""
                    number: cell.info.number ?? ""
                }
            }
        }
    }
}
