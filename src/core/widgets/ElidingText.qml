import QtQuick

// One line of plain text cut at its end with an ellipsis, for the texts a page makes by the tens
// (table cells, status tags): while it is cut and the pointer rests on it, a tool tip shows the
// whole text. Its ElisionTip is made the first time it is cut, since hardly any ever is.
Text {
    id: elidingText

    property bool tipMade: false

    // Such texts show server data: never read as markup.
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1

    onTruncatedChanged: {
        if (!truncated || tipMade)
            return;
        tipMade = true;
        Qt.createComponent("ElisionTip.qml").createObject(elidingText);
    }
}
