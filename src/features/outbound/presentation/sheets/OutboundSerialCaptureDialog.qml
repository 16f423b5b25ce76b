import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolt
import TarvoltStyle

// The serial capture dialog of the page's picking: a three-line field (focused at opening; Tab
// leaves it) with a camera button, Cancel and Capture. It steps aside while the camera page shows, closes after a
// capture that went through, and destroys itself once closed for good. Opened by
//   Qt.createComponent(AppUrls.url(AppUrls.OutboundSerialCaptureDialog))
//       .createObject(page, { controller: page.controller }).open();
Dialog {
    id: dialog

    property alias controller: captureModel.controller
    readonly property OutboundSerialCaptureModel model: captureModel

    preferredWidth: 480
    title: captureModel.title

    onClosed: {
        if (!captureModel.scanning)
            dialog.destroy();
    }

    OutboundSerialCaptureModel {
        id: captureModel
        onCaptured: dialog.close()
        onScanningChanged: {
            if (captureModel.scanning)
                dialog.close();
            else
                dialog.open();
        }
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: S.outboundCaptureSnHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semantic.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: serialText.font.pixelSize * 1.5 * 3 + serialText.topPadding
                                        + serialText.bottomPadding
                TextArea {
                    id: serialText
                    objectName: "captureSnText"
                    wrapMode: TextEdit.Wrap
                    inputMethodHints: Qt.ImhMultiLine
                    // Each scan is added after the serial numbers before it, as the camera's.
                    PageKeys.codeList: true
                    // Tab moves on, as in every other field: serial numbers are separated by
                    // blanks, commas or line breaks, never by a tab.
                    Keys.onTabPressed: event => serialText.moveFocus(event, true)
                    Keys.onBacktabPressed: event => serialText.moveFocus(event, false)
                    function moveFocus(event: KeyEvent, forward: bool) {
                        const next = serialText.nextItemInFocusChain(forward);
                        if (next && next !== serialText)
                            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                        event.accepted = true;
                    }
                    text: captureModel.text
                    onTextChanged: {
                        if (serialText.text !== captureModel.text)
                            captureModel.text = serialText.text;
                    }
                    background: Rectangle {
                        radius: 10
                        color: Theme.input.fillColor
                        border.width: serialText.activeFocus ? 2 : 0
                        border.color: Theme.colorScheme.primary
                    }
                }
            }
            ToolButton {
                objectName: "captureSnCamera"
                Layout.alignment: Qt.AlignTop
                icon.source: WidgetRules.icon("photo_camera")
                ToolTip.visible: hovered
                ToolTip.text: S.scanCameraScan
                onClicked: captureModel.scanWithCamera()
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "captureSnCancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            text: S.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "captureSnConfirm"
            highlighted: true
            enabled: !captureModel.busy
            text: S.outboundCaptureSn
            onClicked: captureModel.capture()
        }
    }
}
