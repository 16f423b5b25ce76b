import QtQuick
import QtQuick.Layouts
import Tarvolt

// A section's title: a small primary accent bar, the title on one line, and an optional trailing
// element at the right.
RowLayout {
    id: header

    property string title
    property Item trailing: null

    spacing: 8

    onTrailingChanged: {
        if (trailing)
            trailing.parent = trailingSlot;
    }
    Component.onCompleted: {
        if (trailing)
            trailing.parent = trailingSlot;
    }

    Rectangle {
        implicitWidth: 4
        implicitHeight: 14
        radius: 2
        color: Theme.colorScheme.primary
    }
    Text {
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
        id: trailingSlot
        visible: header.trailing !== null
        implicitWidth: header.trailing ? header.trailing.width : 0
        implicitHeight: header.trailing ? header.trailing.height : 0
    }
}
