import QtQuick

// One tab of a wide detail layout's right pane: its label and, as its children, its content
// (laid out to fill the tab's area).
Item {
    property string label
}
