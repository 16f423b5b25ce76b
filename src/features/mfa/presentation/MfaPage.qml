pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The signed-in user's multi-factor settings: the status, the authenticator enrolment with its
// code row, the backup codes and the switch-off. While an operation runs the body is only a
// progress circle, so no second operation can start from here.
Item {
    id: page

    property PageEntry entry
    readonly property MfaPageController controller: entry ? entry.holder as MfaPageController : null
    readonly property bool ready: controller !== null && !controller.loading

    // A text the user may select and copy; shown as plain text.
    component SelectableLine: TextEdit {
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        textFormat: TextEdit.PlainText
        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        color: Theme.colorScheme.onSurface
        selectionColor: Theme.colorScheme.primary
        selectedTextColor: Theme.colorScheme.onPrimary
    }

    component Message: Text {
        property color tone
        visible: text !== ""
        leftPadding: 16
        rightPadding: 16
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        color: tone
    }

    // The code row: sent by Enter or the button only, never while typing.
    component CodeConfirmField: RowLayout {
        spacing: 12
        // The card is hidden while an operation runs and comes back with an empty field.
        Connections {
            target: page.controller
            function onStateChanged() {
                if (page.controller.loading)
                    codeField.clear();
            }
        }
        TextField {
            id: codeField
            objectName: "mfaCodeField"
            Layout.fillWidth: true
            placeholderText: S.mfaCodeHint
            inputMethodHints: Qt.ImhDigitsOnly
            // While an enrolment waits for its code the work goes on here: the field that
            // starting it revealed takes the keys, and takes them back after whatever ends.
            PageKeys.home: true
            // A password manager types the one-time code as fast as a scanner.
            PageKeys.credential: true
            onVisibleChanged: {
                if (codeField.visible)
                    revealed.restart();
            }
            // Once the page has settled around the card that shows it.
            Timer {
                id: revealed
                interval: 0
                onTriggered: codeField.PageKeys.offerKeys()
            }
            // Trimmed before the length limit, so a pasted code with blanks around it stays whole.
            onTextEdited: {
                const kept = page.controller ? page.controller.codeFieldText(codeField.text)
                                             : codeField.text;
                if (kept !== codeField.text)
                    codeField.text = kept;
            }
            onAccepted: page.controller.submitCode(codeField.text)
        }
        FilledButton {
            objectName: "mfaCodeOk"
            text: S.commonOk
            onClicked: page.controller.submitCode(codeField.text)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scaffoldBackgroundColor
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.profileMfa
        backLabel: S.profileTitle
        router: page.entry ? page.entry.router : null

        PageBody {
            Item {
                BusyIndicator {
                    objectName: "mfaLoading"
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    running: !page.ready
                    visible: running
                }

                Flickable {
                    id: list
                    anchors.fill: parent
                    visible: page.ready
                    contentWidth: width
                    contentHeight: column.height + 32
                    boundsBehavior: Flickable.DragOverBounds
                    clip: true
                    ScrollBar.vertical: ScrollBar {}

                    Column {
                        id: column
                        y: 16
                        width: list.width
                        spacing: 8

                        Message {
                            objectName: "mfaError"
                            width: parent.width
                            tone: Theme.colorScheme.error
                            text: page.controller.errorText
                        }
                        Message {
                            objectName: "mfaSuccess"
                            width: parent.width
                            tone: Theme.semantic.semanticSuccess
                            text: page.controller.successText
                        }

                        OrvaneCard {
                            objectName: "mfaStatusCard"
                            width: parent.width
                            RowLayout {
                                width: parent.width
                                spacing: 16
                                AppIcon {
                                    name: page.controller.enabled ? "verified_user" : "gpp_maybe"
                                    size: 32
                                    color: page.controller.enabled
                                           ? Theme.semantic.semanticSuccess
                                           : Theme.semantic.semanticWarning
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: S.profileMfa
                                        wrapMode: Text.Wrap
                                        textFormat: Text.PlainText
                                        font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                                        color: Theme.colorScheme.onSurface
                                    }
                                    Text {
                                        objectName: "mfaStatusText"
                                        Layout.fillWidth: true
                                        text: page.controller.enabled ? S.mfaEnabled
                                                                      : S.mfaNotEnabled
                                        wrapMode: Text.Wrap
                                        textFormat: Text.PlainText
                                        font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                        color: Theme.semantic.textSecondary
                                    }
                                }
                            }
                        }

                        FilledButton {
                            objectName: "mfaStartEnroll"
                            x: 12
                            visible: page.controller.canStartEnroll
                            text: S.mfaStartEnroll
                            icon.source: WidgetRules.icon("add_moderator")
                            onClicked: page.controller.startEnroll()
                        }

                        OrvaneCard {
                            objectName: "mfaEnrollCard"
                            width: parent.width
                            visible: page.controller.enrollPending
                            ColumnLayout {
                                width: parent.width
                                spacing: 12
                                Text {
                                    Layout.fillWidth: true
                                    text: S.mfaEnrollStepAdd
                                    wrapMode: Text.Wrap
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                    font.weight: Font.DemiBold
                                    color: Theme.colorScheme.onSurface
                                }
                                SelectableLine {
                                    objectName: "mfaOtpAuthUrl"
                                    Layout.fillWidth: true
                                    text: page.controller.otpAuthUrl
                                }
                                Divider {
                                    Layout.fillWidth: true
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: "2. " + S.mfaConfirmEnroll
                                    wrapMode: Text.Wrap
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                    color: Theme.colorScheme.onSurface
                                }
                                CodeConfirmField {
                                    Layout.fillWidth: true
                                }
                            }
                        }

                        OutlinedButton {
                            objectName: "mfaBackupCodesButton"
                            x: 12
                            visible: page.controller.enabled
                            text: S.mfaBackupCodes
                            icon.source: WidgetRules.icon("key")
                            onClicked: page.controller.generateBackupCodes()
                        }

                        OrvaneCard {
                            objectName: "mfaBackupCodesCard"
                            width: parent.width
                            visible: page.controller.hasBackupCodes
                            Column {
                                width: parent.width
                                spacing: 8
                                Text {
                                    width: parent.width
                                    text: S.mfaBackupCodes
                                    wrapMode: Text.Wrap
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                    font.weight: Font.DemiBold
                                    color: Theme.colorScheme.onSurface
                                }
                                Repeater {
                                    model: page.controller.backupCodes
                                    SelectableLine {
                                        required property string modelData
                                        width: parent.width
                                        text: modelData
                                        font.family: "monospace"
                                    }
                                }
                            }
                        }

                        OutlinedButton {
                            id: disableButton
                            objectName: "mfaDisableButton"
                            x: 12
                            visible: page.controller.enabled
                            text: S.mfaDisable
                            icon.source: WidgetRules.icon("block")
                            icon.color: Theme.colorScheme.error
                            contentItem: IconLabel {
                                spacing: disableButton.spacing
                                icon: disableButton.icon
                                text: disableButton.text
                                font: disableButton.font
                                color: Theme.colorScheme.error
                            }
                            onClicked: page.controller.disable()
                        }
                    }
                }
            }
        }
    }
}
