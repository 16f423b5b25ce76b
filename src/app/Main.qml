import QtQuick.Controls
import Tarvolt

// The main window. It stays hidden until start-up has ended; then the host shows it with the
// router's first page ready.
ApplicationWindow {
    id: window

    property AppRouter router: null

    x: 10
    y: 10
    width: 1280
    height: 720
    visible: false
    title: S.appName
    color: Theme.scaffoldBackgroundColor

    RouterStackView {
        anchors.fill: parent
        stack: window.router ? window.router.rootStack : null
    }
}
