pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import TarvoltStyle
import Tarvolt

// The packed cartons of a picking, each with a camera button that archives a photo to it. While
// one carton's photo uploads its row shows progress and the other buttons wait. The sheet may
// take the window's whole height.
Item {
    id: content

    property CartonPhotoSheetModel model: null
    property var sheet: null
    readonly property bool scrollControlled: true
    readonly property bool empty: !content.model || content.model.empty

    implicitHeight: content.empty ? emptyText.implicitHeight + 24 + 32
                                  : cartons.contentHeight + 8 + 24

    Text {
        id: emptyText
        objectName: "cartonEmpty"
        visible: content.empty
        x: 24
        y: 24
        width: content.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: S.outboundCartonEmpty
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        color: Theme.colorScheme.onSurfaceVariant
    }

    ListView {
        id: cartons
        objectName: "cartonList"
        visible: !content.empty
        y: 8
        width: content.width
        height: content.height - 8 - 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: content.model

        delegate: Item {
            id: row

            required property int index
            required property string boxNo
            required property string subtitle
            required property bool busy
            required property bool canShoot

            objectName: "cartonRow" + row.index
            width: cartons.width
            height: 64

            AppIcon {
                id: boxIcon
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                name: "inventory_2"
                color: Theme.colorScheme.onSurfaceVariant
            }
            Column {
                anchors.left: boxIcon.right
                anchors.leftMargin: 16
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: row.boxNo
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                    color: Theme.colorScheme.onSurface

                    ElisionTip {}
                }
                Text {
                    objectName: "cartonSubtitle"
                    width: parent.width
                    text: row.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                    color: Theme.colorScheme.onSurfaceVariant

                    ElisionTip {}
                }
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48

                BusyIndicator {
                    objectName: "cartonBusy"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: row.busy
                    running: row.busy
                }
                ToolButton {
                    objectName: "cartonCamera"
                    anchors.centerIn: parent
                    visible: !row.busy
                    enabled: row.canShoot
                    icon.source: WidgetRules.icon("photo_camera")
                    ToolTip.visible: hovered
                    ToolTip.text: S.outboundPhoto
                    onClicked: {
                        if (content.model)
                            content.model.takePhoto(row.index);
                    }
                }
            }
        }
    }
}
