import QtQuick
import Tarvolt

// A cell that shows only its text, the most common cell of a table: the table sets `column`,
// `row`, `text` and `numeric` (a number ends at the cell's end). The text lies where a
// TableRowCell would put it (12 from each side, centred and rounded down to a whole pixel as
// an anchored centre is), without the frame and layout around it.
TableCellText {
    property int column
    property int row
    property bool numeric

    leftPadding: 12
    rightPadding: 12
    // Centred as an anchored centre rounds it, down: the text's own centring rounds a half
    // pixel up, and one pixel less below brings that down again.
    verticalAlignment: Text.AlignVCenter
    bottomPadding: 1
    horizontalAlignment: numeric ? Text.AlignRight : Text.AlignLeft
}
