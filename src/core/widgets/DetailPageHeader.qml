import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The header of a wide detail page: a compact back button naming the parent page, a chevron, the
// record's title on one line, then the actions.
RowLayout {
    id: header

    property string backLabel
    property string title
    // The actions, as one item (a Row of buttons); shown at the right end.
    property Item actions: null

    signal back

    spacing: 0

    Button {
        id: backButton
        objectName: "detailBackButton"
        flat: true
        leftPadding: 8
        rightPadding: 8
        implicitHeight: 36
        background: Rectangle {
            radius: height / 2
            color: backButton.hovered || backButton.activeFocus
                   ? Qt.rgba(Theme.colorScheme.primary.r, Theme.colorScheme.primary.g,
                             Theme.colorScheme.primary.b, backButton.down ? 0.16 : 0.08)
                   : "transparent"
            FocusRing {
                shown: backButton.activeFocus
                shapeRadius: parent.radius
            }
        }
        contentItem: Row {
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_back"
                size: 16
                color: Theme.colorScheme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: header.backLabel
                textFormat: Text.PlainText
                font.pixelSize: Theme.textTheme.labelLarge.pixelSize
                font.weight: Theme.textTheme.labelLarge.weight
                color: Theme.colorScheme.primary
            }
        }
        onClicked: header.back()
    }
    AppIcon {
        name: "chevron_right"
        size: 18
        color: Theme.semantic.textTertiary
    }
    Item { implicitWidth: 4 }
    Text {
        objectName: "pageHeaderTitle"
        Layout.fillWidth: true
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Theme.textTheme.titleLarge.pixelSize
        font.weight: Theme.textTheme.titleLarge.weight
        color: Theme.textTheme.titleLarge.color

        ElisionTip {}
    }
    Item {
        id: actionSlot
        objectName: "pageHeaderActions"
        implicitWidth: header.actions ? header.actions.implicitWidth : 0
        implicitHeight: header.actions ? header.actions.implicitHeight : 0
    }

    function placeActions() {
        if (header.actions)
            header.actions.parent = actionSlot;
    }
    onActionsChanged: placeActions()
    Component.onCompleted: placeActions()
}
