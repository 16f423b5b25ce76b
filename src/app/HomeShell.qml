import QtQml
import QtQuick
import QtQuick.Layouts
import Tarvolt

// The frame of the three main branches: each branch keeps its own page stack, built on its
// first visit and kept while another branch is shown.
Item {
    id: shell

    property PageEntry entry: null
    readonly property AppRouter router: entry ? entry.router : null

    HomeShellFrame {
        anchors.fill: parent
        router: shell.router

        StackLayout {
            anchors.fill: parent
            currentIndex: shell.router ? shell.router.currentBranch : 0

            Loader {
                id: branch0
                active: shell.router !== null && shell.router.visitedBranches[0] === true
                source: "qrc:/Tarvolt/app_router/RouterStackView.qml"
                Binding {
                    target: branch0.item
                    property: "stack"
                    value: shell.router ? shell.router.branchStack(0) : null
                    when: branch0.status === Loader.Ready
                }
            }

            Loader {
                id: branch1
                active: shell.router !== null && shell.router.visitedBranches[1] === true
                source: "qrc:/Tarvolt/app_router/RouterStackView.qml"
                Binding {
                    target: branch1.item
                    property: "stack"
                    value: shell.router ? shell.router.branchStack(1) : null
                    when: branch1.status === Loader.Ready
                }
            }

            Loader {
                id: branch2
                active: shell.router !== null && shell.router.visitedBranches[2] === true
                source: "qrc:/Tarvolt/app_router/RouterStackView.qml"
                Binding {
                    target: branch2.item
                    property: "stack"
                    value: shell.router ? shell.router.branchStack(2) : null
                    when: branch2.status === Loader.Ready
                }
            }
        }
    }
}
