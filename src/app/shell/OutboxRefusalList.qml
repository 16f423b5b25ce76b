pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Below the status strip: one warning per queued operation that was given up on (the server
// refused it at replay, or it could not be sent), each with the operation, its document and the
// reason, and one per copy of the queue's file set aside as damaged (how many operations, whose,
// not sent, where the copy is), oldest first, in the error colour on a 12 % tint. Each stays
// until the user dismisses it. It takes no room when there is none.
Rectangle {
    id: warningList

    property OutboxRefusals refusals: null

    readonly property var warnings: refusals ? refusals.warnings : []
    readonly property color tone: Theme.semantic.semanticError

    visible: warnings.length > 0
    implicitHeight: visible ? column.implicitHeight + 8 : 0
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 4
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 0

        Repeater {
            model: warningList.warnings

            delegate: RowLayout {
                id: entry
                objectName: "outboxRefusal"
                required property string modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8

                AppIcon {
                    Layout.alignment: Qt.AlignVCenter
                    name: "error_outline"
                    size: 16
                    color: warningList.tone
                }
                Text {
                    objectName: "outboxRefusalText"
                    Layout.fillWidth: true
                    text: entry.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: warningList.tone
                }
                ToolButton {
                    objectName: "outboxRefusalDismiss"
                    padding: 4
                    icon.source: WidgetRules.icon("close")
                    icon.width: 16
                    icon.height: 16
                    ToolTip.visible: hovered
                    ToolTip.text: S.commonOk
                    Accessible.name: S.commonOk
                    onClicked: warningList.refusals.dismiss(entry.index)
                }
            }
        }
    }
}
