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

    // Text typed while a segment has the focus (most often a scan that went to the wrong place)
    // chooses nothing, and its Enter does not choose the focused segment either. It is gathered
    // until that Enter or a pause and then told beside the choice, so nothing is lost without a
    // word.
    property string typedAside: ""

    function putAside(text) {
        control.typedAside += text;
        asideEnd.restart();
    }

    function tellAside() {
        asideEnd.stop();
        if (control.typedAside === "")
            return;
        asideTip.text = S.fmt.segmentedTypedAside(control.typedAside);
        control.typedAside = "";
        // Shown afresh (its time starts again) also when the last telling still shows.
        asideTip.close();
        asideTip.open();
    }

    spacing: -1

    Timer {
        id: asideEnd
        interval: 700
        onTriggered: control.tellAside()
    }

    ToolTip {
        id: asideTip
        objectName: "segmentedTypedAside"
        delay: 0
        timeout: 5000
    }

    Repeater {
        model: control.segments
        delegate: T.AbstractButton {
            id: segment

            // A click leaves the keyboard focus where it is (a scan field keeps it, so a scanner's Enter
            // never presses what the mouse chose); Tab still reaches the control.
            focusPolicy: Qt.TabFocus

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
            // Printable keys (Space chooses) are put aside.
            Keys.onPressed: event => {
                const code = event.text.length === 1 ? event.text.charCodeAt(0) : 0;
                const modified = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0;
                if (!modified && event.text !== "" && event.key !== Qt.Key_Space
                    && (event.text.length > 1 || (code >= 0x20 && code !== 0x7f))) {
                    control.putAside(event.text);
                    event.accepted = true;
                }
            }
            // Enter and Return choose the focused segment as Space does, unless they end text
            // that was typed here.
            Keys.onReturnPressed: segment.enterPressed()
            Keys.onEnterPressed: segment.enterPressed()

            function enterPressed() {
                if (control.typedAside !== "")
                    control.tellAside();
                else
                    segment.clicked();
            }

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
                    shown: segment.activeFocus
                    shapeRadius: height / 2
                }
            }
        }
    }
}
