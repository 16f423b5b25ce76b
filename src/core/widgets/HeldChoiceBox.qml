import QtQuick
import TarvoltStyle

// A drop-down that shows exactly what the page holds: `chosen` (an index into its entries, -1
// for none) and the `hint` while nothing is chosen. It never picks an entry of its own, also when
// its entries arrive or change after it was drawn (a box left alone would show its first entry as
// if chosen). A choice by mouse or keys is announced with `activated`; it shows once the page
// holds it and hands it back as `chosen`.
ComboBox {
    id: box

    property int chosen: -1
    property string hint

    // Puts the shown entry back to what the page holds.
    function hold() {
        if (box.currentIndex !== box.chosen)
            box.currentIndex = Qt.binding(() => box.chosen);
    }

    currentIndex: box.chosen
    displayText: box.chosen >= 0 && box.chosen < box.count ? box.textAt(box.chosen) : box.hint
    // Once the change in hand has run its course (a choice is first announced, then held).
    onCurrentIndexChanged: holdLater.restart()
    onCountChanged: holdLater.restart()

    Timer {
        id: holdLater
        interval: 0
        onTriggered: box.hold()
    }
}
