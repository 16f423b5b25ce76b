import QtQuick
import QtQuick.Templates as T

// The buttons of a dialog: the accepting one elevated, the others outlined.
T.DialogButtonBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            (control.count === 1 ? implicitContentWidth * 2 : implicitContentWidth)
                            + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    spacing: 8
    padding: 16
    alignment: Qt.AlignRight

    delegate: Button {
        // Accept, yes and apply (roles 0, 5 and 8) are the dialog's primary actions.
        flat: T.DialogButtonBox.buttonRole !== 0 && T.DialogButtonBox.buttonRole !== 5
              && T.DialogButtonBox.buttonRole !== 8
    }

    contentItem: ListView {
        implicitWidth: contentWidth
        model: control.contentModel
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        snapMode: ListView.SnapToItem
    }

    background: Item {}
}
