import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls
import QtQuick.Controls.impl
import TarvoltStyle
import Tarvolt

// A button of the outbound page in one of four kinds: Filled (the accent), Tonal (the secondary
// container), Outlined (a hairline border) or Text (the label alone), with an optional icon. `compact` is the small size of the table rows. A disabled button is greyed out.
T.Button {
    id: control

    // Enter and Return press the focused button as Space does.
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

    enum Kind {
        Filled,
        Tonal,
        Outlined,
        Text
    }

    property int kind: OutboundButton.Tonal
    property string iconName
    property color accent: Theme.colorScheme.primary
    property bool compact: false
    // The button's action runs: a progress ring shows on it.
    property bool running: false

    readonly property color foreground: !control.enabled
            ? Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                      Theme.colorScheme.onSurface.b, 0.38)
            : control.kind === OutboundButton.Filled ? Theme.colorScheme.onPrimary
                                        : control.kind === OutboundButton.Tonal ? Theme.colorScheme.onSecondaryContainer
                                                                   : control.accent

    // Tab reaches it, a click leaves the focus where it was (the scan field, for the next scan).
    focusPolicy: Qt.TabFocus
    implicitWidth: Math.max(control.compact ? 56 : 64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: control.compact ? 32 : 40
    leftPadding: control.compact || control.kind === OutboundButton.Text ? 12 : 16
    rightPadding: control.leftPadding
    spacing: 6
    font.pixelSize: control.compact ? 13 : 14
    font.weight: Font.Medium
    icon.source: WidgetRules.icon(control.iconName)
    icon.width: 18
    icon.height: 18
    icon.color: control.foreground

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.foreground
    }

    background: Rectangle {
        radius: height / 2
        color: {
            if (control.kind === OutboundButton.Outlined || control.kind === OutboundButton.Text)
                return "transparent";
            if (!control.enabled)
                return Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                               Theme.colorScheme.onSurface.b, 0.12);
            return control.kind === OutboundButton.Filled ? control.accent : Theme.colorScheme.secondaryContainer;
        }
        border.width: control.kind === OutboundButton.Outlined ? 1 : 0
        border.color: control.enabled ? Theme.colorScheme.outline
                                      : Qt.rgba(Theme.colorScheme.onSurface.r, Theme.colorScheme.onSurface.g,
                                                Theme.colorScheme.onSurface.b, 0.12)

        // The state layer while hovered or pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.foreground
            opacity: control.down ? 0.12 : control.hovered || control.activeFocus ? 0.08 : 0
        }
        FocusRing {
            shown: control.activeFocus
            shapeRadius: parent.radius
        }
    }

    BusyIndicator {
        objectName: "outboundButtonProgress"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: control.compact ? 18 : 22
        height: width
        padding: 2
        running: control.running
        visible: control.running
    }
}
