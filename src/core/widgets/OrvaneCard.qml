import QtQuick
import Tarvolt
import TarvoltStyle

// The kit's card: a card-coloured surface with corner radius 12 and a hairline border, `margin`
// around it (12 at the sides and 4 above and below by default) and the content inside `padding`.
// An `interactive` card reacts to a tap (`tapped`) and a long press (`longPressed`) with a ripple
// over the whole card, and takes the keyboard focus, where Enter and Space tap it and the menu key
// (or Shift+F10) presses it long; a plain one is inert. A card whose mouse actions belong to a part
// of it sets only `focusable`: it takes the same keys, and the mouse acts on that part alone.
Item {
    id: card

    default property alias content: inner.data
    property real padding: 16
    property real marginHorizontal: 12
    property real marginVertical: 4
    property bool interactive: false
    property bool focusable: card.interactive

    signal tapped
    signal longPressed

    function press() {
        ripple.cx = surface.width / 2;
        ripple.cy = surface.height / 2;
        rippleAnimation.restart();
        card.tapped();
    }

    // Only the card's own keys: Enter in a field inside it goes on to the field's owners (a
    // dialog that accepts), never taps the card.
    function pressKey(event) {
        if (card.focusable && card.activeFocus)
            card.press();
        else
            event.accepted = false;
    }
    function isMenuKey(event) {
        return event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
    }

    activeFocusOnTab: card.focusable
    Keys.onReturnPressed: event => card.pressKey(event)
    Keys.onEnterPressed: event => card.pressKey(event)
    Keys.onSpacePressed: event => card.pressKey(event)
    Keys.onPressed: event => {
        if (card.focusable && card.activeFocus && card.isMenuKey(event)) {
            event.accepted = true;
            card.longPressed();
        }
    }

    implicitWidth: inner.childrenRect.width + 2 * padding + 2 * marginHorizontal
    implicitHeight: inner.childrenRect.height + 2 * padding + 2 * marginVertical

    Rectangle {
        id: surface
        objectName: "cardSurface"
        anchors.fill: parent
        anchors.leftMargin: card.marginHorizontal
        anchors.rightMargin: card.marginHorizontal
        anchors.topMargin: card.marginVertical
        anchors.bottomMargin: card.marginVertical
        radius: 12
        color: Theme.card.color
        border.width: 1
        border.color: Theme.semantic.hairline
        clip: true
        Behavior on color {
            ColorAnimation { duration: 200 }
        }
        Behavior on border.color {
            ColorAnimation { duration: 200 }
        }

        Rectangle {
            id: ripple
            objectName: "cardRipple"
            property real cx: 0
            property real cy: 0
            x: cx - width / 2
            y: cy - height / 2
            width: 0
            height: width
            radius: width / 2
            color: Theme.colorScheme.onSurface
            opacity: 0
        }
        ParallelAnimation {
            id: rippleAnimation
            NumberAnimation {
                target: ripple
                property: "width"
                from: 0
                to: 2 * Math.hypot(surface.width, surface.height)
                duration: 350
                easing.type: Easing.OutQuad
            }
            SequentialAnimation {
                NumberAnimation { target: ripple; property: "opacity"; to: 0.12; duration: 60 }
                PauseAnimation { duration: 160 }
                NumberAnimation { target: ripple; property: "opacity"; to: 0; duration: 200 }
            }
        }

        // Below the content, so buttons inside an interactive card take their own clicks.
        MouseArea {
            objectName: "cardTouch"
            anchors.fill: parent
            enabled: card.interactive
            cursorShape: card.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
            onPressed: mouse => {
                ripple.cx = mouse.x;
                ripple.cy = mouse.y;
                rippleAnimation.restart();
            }
            onClicked: card.tapped()
            onPressAndHold: card.longPressed()
        }

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: card.padding
        }
    }
    FocusRing {
        anchors.fill: surface
        shapeRadius: surface.radius
        shown: card.focusable && card.activeFocus
    }
}
