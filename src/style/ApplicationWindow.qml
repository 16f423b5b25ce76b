import QtQuick
import QtQuick.Templates as T
import Tarvolt

// The window: the scaffold background behind every page.
T.ApplicationWindow {
    color: Theme.scaffoldBackgroundColor
}
