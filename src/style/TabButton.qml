import QtQuick
import QtQuick.Templates as T
import Tarvolt

// One tab: 14 label, 600 and the indicator colour when selected, 400 otherwise; the selected tab
// is underlined 3 thick, as wide as its label.
T.TabButton {
    id: control

    // A click leaves the keyboard focus where it is (a scan field keeps it, so a scanner's Enter
    // never presses what the mouse chose); Tab still reaches the control.
    focusPolicy: Qt.TabFocus

    // Enter and Return press the focused control as Space does.
    Keys.onReturnPressed: control.pressByKey()
    Keys.onEnterPressed: control.pressByKey()

    // As Space does: a checkable control toggles, then the click is announced.
    function pressByKey() {
        if (!control.enabled)
            return;
        if (control.checkable)
            control.toggle();
        control.clicked();
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    font.pixelSize: control.checked ? Theme.tabBar.labelSize : Theme.tabBar.unselectedLabelSize
    font.weight: control.checked ? Theme.tabBar.labelWeight : Theme.tabBar.unselectedLabelWeight

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        color: control.checked ? Theme.tabBar.labelColor : Theme.tabBar.unselectedLabelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitHeight: 44
        Rectangle {
            anchors.fill: parent
            color: Theme.tabBar.labelColor
            opacity: control.down ? 0.10 : control.hovered ? 0.05 : 0
        }
        Rectangle {
            visible: control.checked
            width: Theme.tabBar.indicatorFitsLabel ? Math.min(control.implicitContentWidth, control.availableWidth)
                                                   : parent.width
            height: Theme.tabBar.indicatorThickness
            radius: height / 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            color: Theme.tabBar.indicatorColor
        }
        FocusRing {
            anchors.margins: 2
            shown: control.activeFocus
        }
    }
}
