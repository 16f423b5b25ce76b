pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A row of joined segments, one of them selected. `segments` lists their labels.
Row {
    id: control

    property list<string> segments
    property int currentIndex: 0

    signal activated(int index)
    // A segment took the keyboard focus (a sheet scrolls it into view).
    signal segmentFocused()

    spacing: -1

    Repeater {
        model: control.segments
        delegate: T.AbstractButton {
            id: segment

            required property int index
            required property string modelData
            readonly property bool selected: index === control.currentIndex
            readonly property bool first: index === 0
            readonly property bool last: index === control.segments.length - 1

            implicitWidth: Math.max(64, implicitContentWidth + 32)
            implicitHeight: 36
            font.pixelSize: Theme.textTheme.labelLarge.pixelSize
            font.weight: Theme.textTheme.labelLarge.weight
            z: selected ? 1 : 0
            onActiveFocusChanged: {
                if (segment.activeFocus)
                    control.segmentFocused();
            }
            onClicked: {
                control.currentIndex = index;
                control.activated(index);
            }
            // Enter and Return choose the focused segment as Space does.
            Keys.onReturnPressed: segment.clicked()
            Keys.onEnterPressed: segment.clicked()

            contentItem: Text {
                text: segment.modelData
                font: segment.font
                textFormat: Text.PlainText
                color: segment.selected ? Theme.segmentedButton.selectedForegroundColor
                                        : Theme.segmentedButton.foregroundColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            // The outer ends are round, the joints square: a capsule clipped to the segment.
            background: Item {
                clip: true
                Rectangle {
                    x: segment.first ? 0 : -height
                    width: parent.width + (segment.first ? 0 : height) + (segment.last ? 0 : height)
                    height: parent.height
                    radius: height / 2
                    color: segment.selected ? Theme.segmentedButton.selectedBackgroundColor
                                            : Theme.segmentedButton.backgroundColor
                    border.width: 1
                    border.color: segment.selected ? Theme.segmentedButton.selectedBorderColor
                                                   : Theme.segmentedButton.borderColor
                }
                Rectangle {
                    visible: !segment.first
                    width: 1
                    height: parent.height
                    color: segment.selected ? Theme.segmentedButton.selectedBorderColor
                                            : Theme.segmentedButton.borderColor
                }
                Rectangle {
                    visible: !segment.last
                    x: parent.width - 1
                    width: 1
                    height: parent.height
                    color: segment.selected ? Theme.segmentedButton.selectedBorderColor
                                            : Theme.segmentedButton.borderColor
                }
                // Inside the segment: the background clips.
                FocusRing {
                    anchors.margins: 2
                    shown: segment.visualFocus
                    shapeRadius: height / 2
                }
            }
        }
    }
}
