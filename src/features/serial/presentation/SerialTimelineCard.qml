pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The record's life cycle, newest first: a dot and a line per node, its title and detail, and a
// footnote below the last node.
OrvaneCard {
    id: card

    property SerialPageController controller

    marginHorizontal: 0
    marginVertical: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            textFormat: Text.PlainText
            text: S.serialTraceTitle
            color: Theme.colorScheme.onSurface
            font.pixelSize: Theme.textTheme.titleMedium.pixelSize
            font.weight: Font.DemiBold
        }
        Divider {
            Layout.fillWidth: true
        }
        Flickable {
            id: nodes
            objectName: "serialTimeline"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: nodeColumn.implicitHeight
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: nodeColumn
                width: nodes.width
                Repeater {
                    model: card.controller.timeline
                    delegate: Item {
                        id: node
                        required property string label
                        required property string value
                        required property color tone
                        width: nodeColumn.width
                        height: Math.max(50, texts.implicitHeight + 12)
                        Rectangle {
                            x: 0
                            y: 2
                            width: 12
                            height: 12
                            radius: 6
                            color: node.tone.valid ? node.tone : Theme.colorScheme.primary
                        }
                        Rectangle {
                            x: 5
                            y: 14
                            width: 2
                            height: 36
                            color: Theme.semantic.hairline
                        }
                        Column {
                            id: texts
                            x: 24
                            width: node.width - 24
                            spacing: 2
                            Text {
                                width: parent.width
                                text: node.label
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.colorScheme.onSurface
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            Text {
                                width: parent.width
                                text: node.value
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.semantic.textSecondary
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    width: nodeColumn.width
                    topPadding: 8
                    text: S.serialTraceFootnote
                    wrapMode: Text.Wrap
                    color: Theme.semantic.textTertiary
                    font.pixelSize: 11
                }
            }
        }
    }
}
