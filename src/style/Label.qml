import QtQuick
import QtQuick.Templates as T
import Tarvolt

// Body text: 14 in the scheme's onSurface. Plain text unless a caller asks for markup, so a text
// that came from outside is never read as markup.
T.Label {
    textFormat: Text.PlainText
    color: Theme.colorScheme.onSurface
    linkColor: Theme.colorScheme.primary
    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
    font.weight: Theme.textTheme.bodyMedium.weight
    lineHeight: Theme.textTheme.bodyMedium.height
}
