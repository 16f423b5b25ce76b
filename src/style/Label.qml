import QtQuick
import QtQuick.Templates as T
import Tarvolt

// Body text: 14 in the scheme's onSurface.
T.Label {
    color: Theme.colorScheme.onSurface
    linkColor: Theme.colorScheme.primary
    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
    font.weight: Theme.textTheme.bodyMedium.weight
    lineHeight: Theme.textTheme.bodyMedium.height
}
