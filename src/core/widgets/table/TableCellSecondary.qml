import QtQuick
import Tarvolt

// A cell text in the secondary text colour.
TableCellText {
    color: Theme.semantic.textSecondary
}
