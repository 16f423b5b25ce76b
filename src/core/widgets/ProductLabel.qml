import QtQuick
import Tarvolt

// A product code, joined by its name once the name is known ("code · name"), on one line cut
// with an ellipsis. Style it like any Text (font, color).
Text {
    id: label

    property alias code: watcher.code

    text: watcher.text
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
    color: Theme.textTheme.bodyMedium.color

    ProductLabelWatcher {
        id: watcher
    }

    ElisionTip {}
}
