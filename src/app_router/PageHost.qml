import QtQuick
import QtQuick.Controls
import Tarvolt

// One page of a router stack. It builds the entry's page document with the entry, framed by the
// warehouse shell where the route says so; a page that cannot be built is replaced by the error
// placeholder. It holds the entry while it exists, so the page's state outlives its exit slide.
// Each page is a focus scope of its own, which remembers the control that had the keys last; only
// the page on top may hold them (PageKeys gives them to it and takes them from any other). While a
// posting of the page's holder is on its way, a bar runs along the page's top edge, and the keys
// are back in the page's scan field from the moment it was sent.
FocusScope {
    id: host

    property PageEntry entry: null
    property string failure: ""
    // While a press made during its stack view's slide is held, a page stands where it stood
    // when it was pressed (SlideStop tells it that x), so the press is let go on the control it
    // was made on. From then until the slide's end a page coming in stands in its place, and one
    // going out is gone: out of the window to the right, where no press reaches it, and not
    // drawn. The view's transitions go on moving `x` until their end; the shift makes up for it.
    property real heldX: 0
    readonly property bool sliding: host.StackView.status === StackView.Activating
                                    || host.StackView.status === StackView.Deactivating
    readonly property bool slideHeld: (host.StackView.view as RouterStackView)?.slideHeld ?? false
    readonly property bool slideStopped: (host.StackView.view as RouterStackView)?.slideStopped ?? false
    readonly property bool leaving: host.StackView.status === StackView.Deactivating

    transform: Translate {
        x: host.slideHeld ? host.heldX - host.x
                          : host.slideStopped && host.sliding ? (host.leaving ? host.width : 0) - host.x : 0
    }
    opacity: !host.slideHeld && host.slideStopped && host.leaving ? 0 : 1

    PageKeys.top: host.entry !== null && host.entry.onTop
    PageKeys.posting: host.entry !== null && host.entry.posting

    function build() {
        const component = Qt.createComponent(host.entry.page);
        let frame = host;
        if (host.entry.framedByWmsShell) {
            const shell = Qt.createComponent(AppUrls.url(AppUrls.WmsShell));
            frame = shell.status === Component.Ready
                    ? shell.createObject(host, { entry: host.entry, width: host.width, height: host.height })
                    : null;
            if (frame)
                frame.anchors.fill = host;
            else
                frame = host;
        }
        const page = component.status === Component.Ready
                ? component.createObject(frame.contentItem ? frame.contentItem : frame, { entry: host.entry })
                : null;
        if (page) {
            page.anchors.fill = page.parent;
            return;
        }
        const details = component.status === Component.Error ? component.errorString()
                                                              : "page " + host.entry.page + " could not be built";
        host.failure = ErrorPlaceholder.failed(details);
    }

    // Every posting and look-up of the page's holder ends with a message: the page's home field
    // takes the keys back for the next scan.
    Connections {
        target: host.entry
        function onMessageRaised() {
            host.PageKeys.workEnded();
        }
        function onPostingSent() {
            host.PageKeys.workSent();
        }
    }

    ProgressBar {
        objectName: "pagePosting"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // Over the page, which is made after it.
        z: 1
        visible: host.entry !== null && host.entry.posting
        indeterminate: true
    }

    Component.onCompleted: {
        host.entry.attachView();
        host.build();
    }
    Component.onDestruction: {
        if (host.entry)
            host.entry.detachView();
    }

    // Made only for a page that failed: a hidden one in every host would cost each page its
    // building (and the error mark's picture) for nothing.
    Loader {
        id: failureView
        anchors.fill: parent
        active: host.failure !== ""
        sourceComponent: CustomErrorWidget {}
        onLoaded: (failureView.item as CustomErrorWidget).message = Qt.binding(() => host.failure)
    }
}
