pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The signed-in user's own page: a single scrolling list with pull-to-refresh below 900, the
// header and account cards beside the settings from 900.
Item {
    id: page

    property PageEntry entry
    readonly property ProfilePageController controller: entry ? entry.holder as ProfilePageController
                                                              : null
    readonly property bool wide: WidgetRules.isWide(Window.width)
    readonly property bool ready: controller !== null && !controller.loading
                                  && controller.errorKey === ""

    function openMfa() {
        page.entry.router.push("/profile/mfa");
    }

    // Loading, or the failed load with its retry.
    component StatusView: Item {
        visible: !page.ready
        BusyIndicator {
            anchors.centerIn: parent
            width: 40
            height: 40
            running: page.controller !== null && page.controller.loading
            visible: running
        }
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 12
            visible: page.controller !== null && !page.controller.loading
                     && page.controller.errorKey !== ""
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: page.controller && page.controller.errorKey !== ""
                      ? S.fmt.byKey(page.controller.errorKey, []) : ""
                font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                color: Theme.colorScheme.onSurface
            }
            FilledButton {
                objectName: "profileRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.retry
                onClicked: page.controller.reload()
            }
        }
    }

    component SecurityCard: OrvaneCard {
        padding: 4
        ProfileActionRow {
            objectName: "changePasswordRow"
            x: 8
            width: parent.width - 16
            enabled: !page.controller.busy
            iconName: "lock"
            title: S.profileChangePassword
            onClicked: passwordDialog.open()
        }
    }

    component LogoutCard: OrvaneCard {
        padding: 4
        ProfileActionRow {
            objectName: "logoutRow"
            x: 8
            width: parent.width - 16
            enabled: !page.controller.busy
            busy: page.controller.signingOut
            chevron: false
            iconName: "logout"
            tint: Theme.colorScheme.error
            textColor: Theme.colorScheme.error
            textWeight: Font.Medium
            title: S.logout
            onClicked: page.controller.signOut()
        }
    }

    component VersionFoot: Text {
        objectName: "versionFoot"
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: page.controller ? page.controller.versionFoot : ""
        font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        color: Theme.semantic.textSecondary
    }

    // A masked field with its message under it.
    component PasswordField: ColumnLayout {
        id: field
        property string label
        property string value
        property string errorKey
        signal edited(string text)
        spacing: 4
        TextField {
            Layout.fillWidth: true
            placeholderText: field.label
            echoMode: TextInput.Password
            // A password manager types here as fast as a scanner.
            PageKeys.credential: true
            text: field.value
            hasError: field.errorKey !== ""
            onTextEdited: field.edited(text)
        }
        Text {
            Layout.fillWidth: true
            leftPadding: 12
            visible: field.errorKey !== ""
            text: field.errorKey !== "" ? S.fmt.byKey(field.errorKey, []) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colorScheme.error
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scaffoldBackgroundColor
    }

    // Below 900: the app bar and one list of everything.
    AdaptiveScaffold {
        id: narrow
        anchors.fill: parent
        visible: !page.wide
        title: S.profileTitle
        backLabel: S.navDashboard
        router: page.entry ? page.entry.router : null

        Item {
            StatusView {
                anchors.fill: parent
            }
            PageBody {
                anchors.fill: parent
                visible: page.ready
                Item {
                    Flickable {
                        id: narrowList
                        anchors.fill: parent
                        contentWidth: width
                        contentHeight: narrowColumn.height + 32
                        boundsBehavior: Flickable.DragOverBounds
                        clip: true
                        ScrollBar.vertical: ScrollBar {}

                        Column {
                            id: narrowColumn
                            x: 4
                            y: 16
                            width: narrowList.width - 8
                            spacing: 4
                            ProfileHeaderCard {
                                width: parent.width
                                controller: page.controller
                                onEditRequested: editDialog.openWithProfile()
                            }
                            ProfileAccountCard {
                                width: parent.width
                                controller: page.controller
                                onBindRequested: phone => contactDialog.openFor(phone)
                                onMfaRequested: page.openMfa()
                            }
                            ProfileAppearanceCard {
                                width: parent.width
                                controller: page.controller
                            }
                            SecurityCard {
                                width: parent.width
                            }
                            LogoutCard {
                                width: parent.width
                            }
                            Item { width: 1; height: 12 }
                            VersionFoot {
                                width: parent.width
                            }
                        }
                    }
                    PullToRefresh {
                        flickable: narrowList
                        visible: !page.wide && page.ready
                        refreshing: page.controller !== null && page.controller.loading
                        onRefresh: page.controller.reload()
                    }
                }
            }
        }
    }

    // From 900: the two-column detail layout, the settings scrolling in the right pane.
    Item {
        anchors.fill: parent
        visible: page.wide

        StatusView {
            anchors.fill: parent
        }
        WideDetailLayout {
            anchors.fill: parent
            visible: page.ready
            title: S.profileTitle
            backLabel: S.navDashboard
            customBack: true
            onBack: page.entry.router.go("/")
            rowHeight: Math.max(480, height - 96)
            summary: Column {
                spacing: 4
                ProfileHeaderCard {
                    width: parent.width
                    controller: page.controller
                    onEditRequested: editDialog.openWithProfile()
                }
                ProfileAccountCard {
                    width: parent.width
                    controller: page.controller
                    onBindRequested: phone => contactDialog.openFor(phone)
                    onMfaRequested: page.openMfa()
                }
            }
            panel: Flickable {
                id: widePanel
                contentWidth: width
                // Always draggable, also when everything fits (without a scroll bar then).
                contentHeight: Math.max(wideColumn.height + 16, height)
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}
                Column {
                    id: wideColumn
                    width: widePanel.width
                    spacing: 4
                    ProfileAppearanceCard {
                        width: parent.width
                        controller: page.controller
                    }
                    SecurityCard {
                        width: parent.width
                    }
                    LogoutCard {
                        width: parent.width
                    }
                    Item { width: 1; height: 12 }
                    VersionFoot {
                        width: parent.width
                    }
                }
            }
        }
    }

    Dialog {
        id: editDialog
        objectName: "editInfoDialog"
        preferredWidth: 400
        title: S.profileEditInfo

        function openWithProfile() {
            nicknameField.text = page.controller ? page.controller.nickname : "";
            realnameField.text = page.controller ? page.controller.realname : "";
            open();
        }

        // A blank nickname is not saved: the server would keep the old one.
        function save() {
            if (!nicknameField.acceptable)
                return;
            editDialog.close();
            page.controller.saveInfo(nicknameField.text, realnameField.text);
        }

        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 12
            TextField {
                id: nicknameField
                objectName: "nicknameField"
                readonly property bool acceptable: page.controller !== null
                                                   && page.controller.nicknameAcceptable(text)
                Layout.fillWidth: true
                placeholderText: S.profileNickname
                // A blank nickname shows the field in the error colour and Save stays off.
                hasError: !nicknameField.acceptable
                onAccepted: editDialog.save()
            }
            TextField {
                id: realnameField
                objectName: "realnameField"
                Layout.fillWidth: true
                placeholderText: S.profileRealname
                onAccepted: editDialog.save()
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: S.cancel
                onClicked: editDialog.close()
            }
            Button {
                objectName: "editInfoConfirm"
                highlighted: true
                enabled: nicknameField.acceptable
                text: S.confirm
                onClicked: editDialog.save()
            }
        }
    }

    Dialog {
        id: contactDialog
        objectName: "contactDialog"
        property ContactBindingForm form: null
        title: form && form.phone ? S.profileBindPhone : S.profileBindEmail

        function openFor(phone) {
            const made = page.controller ? page.controller.openContactBinding(phone) : null;
            if (!made)
                return;
            contactDialog.form = made;
            open();
        }

        onClosed: {
            if (contactDialog.form)
                page.controller.releaseContactBinding(contactDialog.form);
            contactDialog.form = null;
        }

        Connections {
            target: contactDialog.form
            function onFinished() {
                contactDialog.close();
            }
        }

        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 12
            TextField {
                objectName: "contactField"
                Layout.fillWidth: true
                placeholderText: contactDialog.form && contactDialog.form.phone ? S.profileMobile
                                                                               : S.profileEmail
                inputMethodHints: contactDialog.form && contactDialog.form.phone
                                  ? Qt.ImhDialableCharactersOnly : Qt.ImhEmailCharactersOnly
                text: contactDialog.form ? contactDialog.form.contact : ""
                onTextEdited: contactDialog.form.contact = text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    objectName: "codeField"
                    Layout.fillWidth: true
                    placeholderText: S.profileVerifyCode
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 6
                    // A password manager types the code it was sent as fast as a scanner.
                    PageKeys.credential: true
                    text: contactDialog.form ? contactDialog.form.code : ""
                    onTextEdited: contactDialog.form.code = text
                    onAccepted: {
                        if (contactConfirm.enabled)
                            contactDialog.form.submit();
                    }
                }
                Button {
                    objectName: "sendCodeButton"
                    flat: true
                    enabled: contactDialog.form ? contactDialog.form.canSend : false
                    text: contactDialog.form ? contactDialog.form.sendLabel : ""
                    onClicked: contactDialog.form.sendCode()
                }
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: S.cancel
                onClicked: contactDialog.close()
            }
            Button {
                id: contactConfirm
                objectName: "contactConfirm"
                highlighted: true
                enabled: contactDialog.form ? !contactDialog.form.submitting : false
                text: S.confirm
                onClicked: contactDialog.form.submit()
            }
        }
    }

    Dialog {
        id: passwordDialog
        objectName: "passwordDialog"
        title: S.profileChangePassword

        // Nothing typed here outlives the dialog.
        onClosed: passwordForm.clear()

        PasswordChangeForm {
            id: passwordForm
        }

        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 12
            PasswordField {
                objectName: "currentPasswordField"
                Layout.fillWidth: true
                label: S.profileOldPassword
                value: passwordForm.current
                errorKey: passwordForm.currentError
                onEdited: text => passwordForm.current = text
            }
            PasswordField {
                objectName: "newPasswordField"
                Layout.fillWidth: true
                label: S.profileNewPassword
                value: passwordForm.fresh
                errorKey: passwordForm.freshError
                onEdited: text => passwordForm.fresh = text
            }
            PasswordField {
                objectName: "confirmPasswordField"
                Layout.fillWidth: true
                label: S.profileConfirmPassword
                value: passwordForm.confirmation
                errorKey: passwordForm.confirmationError
                onEdited: text => passwordForm.confirmation = text
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: S.cancel
                onClicked: passwordDialog.close()
            }
            Button {
                objectName: "passwordConfirm"
                highlighted: true
                text: S.confirm
                onClicked: {
                    if (page.controller.changePassword(passwordForm))
                        passwordDialog.close();
                }
            }
        }
    }
}
