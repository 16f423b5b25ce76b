pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The archived photos of a picking: a pager 420 high that swipes sideways, one photo per page.
// Each page takes 0.9 of the width so that the neighbouring photo shows at the edge; the arrow
// keys and the previous/next buttons under it, beside "n / m", turn the pages too. A photo shows on a dark rounded box: the picture fitted inside, the
// broken-image icon when it could not be had, else a progress indicator. The sheet may grow past
// the usual share of the window so that the whole pager shows.
Item {
    id: content

    property PickingPhotoGallery model: null
    property var sheet: null
    readonly property bool scrollControlled: true

    implicitHeight: pager.height + 8 + paging.height + 8 + 24

    ListView {
        id: pager
        objectName: "photoPager"
        y: 8
        width: content.width
        height: 420
        focus: true
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: width * 0.05
        preferredHighlightEnd: width * 0.95
        boundsBehavior: Flickable.StopAtBounds
        // The pages are laid out once the sheet has its width, so the first photo is current.
        model: content.width > 0 ? content.model : null
        Keys.onLeftPressed: pager.decrementCurrentIndex()
        Keys.onRightPressed: pager.incrementCurrentIndex()

        delegate: Item {
            id: page

            required property int index
            required property url photoSource
            required property bool failed

            width: pager.width * 0.9
            height: pager.height

            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: 8
                color: Qt.rgba(0, 0, 0, 0.54)
                clip: true

                Image {
                    id: photo
                    objectName: "galleryPhoto"
                    anchors.fill: parent
                    source: page.photoSource
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    cache: false
                    visible: status === Image.Ready
                }
                AppIcon {
                    objectName: "galleryBroken"
                    anchors.centerIn: parent
                    name: "broken_image"
                    size: 48
                    color: "white"
                    // An address that does not give a picture breaks the page too.
                    visible: page.failed || photo.status === Image.Error
                }
                BusyIndicator {
                    objectName: "galleryLoading"
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    color: "white"
                    visible: !page.failed && photo.status !== Image.Ready
                             && photo.status !== Image.Error
                    running: visible
                }
            }

            Component.onCompleted: {
                if (content.model)
                    content.model.load(page.index);
            }
        }
    }

    Row {
        id: paging
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: pager.bottom
        anchors.topMargin: 8
        spacing: 8
        visible: pager.count > 1

        ToolButton {
            objectName: "galleryPrevious"
            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/chevron_left.svg"
            enabled: pager.currentIndex > 0
            ToolTip.visible: hovered
            ToolTip.text: S.tablePreviousPage
            onClicked: pager.decrementCurrentIndex()
        }
        Text {
            objectName: "galleryPosition"
            anchors.verticalCenter: parent.verticalCenter
            text: (pager.currentIndex + 1) + " / " + pager.count
            textFormat: Text.PlainText
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
            color: Theme.semantic.textSecondary
        }
        ToolButton {
            objectName: "galleryNext"
            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/chevron_right.svg"
            enabled: pager.currentIndex < pager.count - 1
            ToolTip.visible: hovered
            ToolTip.text: S.tableNextPage
            onClicked: pager.incrementCurrentIndex()
        }
    }
}
