pragma ComponentBehavior: Bound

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
        // None where the shell is built without the application's root object.
        snackBars: App ? App.snackBars : null

        StackLayout {
            anchors.fill: parent
            currentIndex: shell.router ? shell.router.currentBranch : 0

            // One view per branch, in branch order.
            Repeater {
                model: 3
                delegate: Loader {
                    id: branch

                    required property int index

                    active: shell.router !== null && shell.router.visitedBranches[branch.index] === true
                    // By address: a component declared here would be bound to the delegate and
                    // could not be built by the loader.
                    source: AppUrls.url(AppUrls.RouterStackView)
                    Binding {
                        target: branch.item
                        property: "stack"
                        value: shell.router ? shell.router.branchStack(branch.index) : null
                        when: branch.status === Loader.Ready
                    }
                }
            }
        }
    }
}
