import QtQml
import QtQuick
import QtQuick.Controls
import Tarvolt

// Shows one of the router's page stacks. Whenever the stack changes, the view pushes, pops or
// replaces so that its items are the stack's pages, sliding horizontally unless the page that
// comes or goes is shown without a transition at this window width. What a press made while the
// pages move acts on is decided by SlideStop: the pages stand still under a press until it is let
// go, and then where the slide takes them (PageHost).
StackView {
    id: view

    property PageStack stack: null
    // Tests lengthen it to press in the middle of a slide.
    property int slideDuration: 300
    // The entries of the view's items, bottom first (items below the top are built only when
    // they are uncovered, so the entries are kept here).
    property var shown: []
    // From a press made on the page coming in until its release: the pages stand where they
    // stood when it was pressed.
    readonly property bool slideHeld: slideStop.held
    // From then, or from a press on the page going out, until the slide is over: the pages stand
    // where the slide takes them.
    readonly property bool slideStopped: slideStop.stopped

    function entryAt(index) {
        return index < view.shown.length ? view.shown[index] : null;
    }

    // The transition of a change that `entry` decides; none without an entry.
    function operationFor(entry) {
        if (!entry || !entry.router)
            return StackView.Immediate;
        return entry.router.animates(entry, view.Window.width) ? StackView.Transition
                                                               : StackView.Immediate;
    }

    // The view's items for the stack's pages from `first` on.
    function itemsFrom(target, first) {
        const items = [];
        for (let i = first; i < target.length; ++i) {
            items.push(hostComponent);
            items.push({ entry: target[i] });
        }
        return items;
    }

    function sync() {
        if (!view.stack)
            return;
        const change = StackSync.change(view.shown, view.stack);
        if (change.step === StackSync.None)
            return;
        const target = view.stack.pages;
        const operation = view.operationFor(change.transitionPage);
        switch (change.step) {
        case StackSync.Pop:
            view.pop(view.get(change.keep - 1, StackView.ForceLoad), operation);
            break;
        case StackSync.Push:
            view.push(view.itemsFrom(target, change.keep), operation);
            break;
        case StackSync.Replace:
            view.replace(null, view.itemsFrom(target, 0), operation);
            break;
        case StackSync.PopThenPush:
            view.pop(view.get(change.keep - 1, StackView.ForceLoad), StackView.Immediate);
            view.push(view.itemsFrom(target, change.keep), operation);
            break;
        }
        const next = [];
        for (let i = 0; i < target.length; ++i)
            next.push(target[i]);
        view.shown = next;
    }

    SlideStop {
        id: slideStop
        view: view
    }

    Component {
        id: hostComponent
        PageHost {}
    }

    Connections {
        target: view.stack
        function onPagesChanged() {
            view.sync();
        }
    }

    onStackChanged: view.sync()
    Component.onCompleted: view.sync()

    pushEnter: Transition {
        NumberAnimation { property: "x"; from: view.width; to: 0; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: -view.width * 0.3; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    popEnter: Transition {
        NumberAnimation { property: "x"; from: -view.width * 0.3; to: 0; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: view.width; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    replaceEnter: Transition {
        NumberAnimation { property: "x"; from: view.width; to: 0; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
    replaceExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: -view.width * 0.3; duration: view.slideDuration; easing.type: Easing.OutCubic }
    }
}
