import QtQuick
import Tarvolt

// The theme's colour of a tone named by the serial page's rules.
QtObject {
    property string tone
    readonly property color color: {
        switch (tone) {
        case "success":
            return Theme.semantic.semanticSuccess;
        case "info":
            return Theme.semantic.semanticInfo;
        case "neutral":
            return Theme.semantic.textTertiary;
        case "error":
            return Theme.semantic.semanticError;
        case "primary":
            return Theme.colorScheme.primary;
        default:
            return Theme.semantic.semanticWarning;
        }
    }
}
