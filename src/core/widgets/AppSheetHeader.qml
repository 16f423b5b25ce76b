import QtQuick
import Tarvolt

// The title of a bottom sheet, centred in the large title style at weight 600.
Item {
    id: header

    property string title

    implicitHeight: label.implicitHeight + 2 + 12

    Text {
        id: label
        objectName: "sheetTitle"
        x: 20
        y: 2
        width: header.width - 40
        text: header.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: Theme.textTheme.titleLarge.pixelSize
        font.weight: 600
        color: Theme.textTheme.titleLarge.color

        ElisionTip {}
    }
}
