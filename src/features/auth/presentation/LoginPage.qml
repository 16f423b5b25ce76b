pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Tarvolt
import TarvoltStyle

// The sign-in screen: a brand band with the form in a card below 600 wide, a centred card on the
// brand gradient from 600.
Item {
    id: page

    property PageEntry entry
    readonly property LoginPageController controller: entry ? entry.holder as LoginPageController
                                                            : null
    readonly property bool wide: Breakpoints.isWide(width)
    // The layout built for the page's width (placeLayout) and the component it was built from.
    property Item layout: null
    property Component layoutComponent: null

    function submit() {
        if (page.controller)
            page.controller.submit();
    }

    objectName: "loginPage"

    // The brand gradient: primary at the top left to primary at 75 % at the bottom right.
    component BrandGradient: Shape {
        id: shape
        property real cornerRadius: 0
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: shape.width
                y2: shape.height
                GradientStop { position: 0; color: Theme.colorScheme.primary }
                GradientStop {
                    position: 1
                    color: Qt.alpha(Theme.colorScheme.primary, 0.75)
                }
            }
            startX: 0
            startY: 0
            PathLine { x: shape.width; y: 0 }
            PathLine { x: shape.width; y: shape.height - shape.cornerRadius }
            PathArc {
                x: shape.width - shape.cornerRadius
                y: shape.height
                radiusX: shape.cornerRadius
                radiusY: shape.cornerRadius
            }
            PathLine { x: shape.cornerRadius; y: shape.height }
            PathArc {
                x: 0
                y: shape.height - shape.cornerRadius
                radiusX: shape.cornerRadius
                radiusY: shape.cornerRadius
            }
            PathLine { x: 0; y: 0 }
        }
    }

    component BrandHeader: ColumnLayout {
        id: header
        property color textColor: Theme.colorScheme.onSurface
        property int logoSize: 64
        spacing: 8
        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: header.logoSize
            Layout.preferredHeight: header.logoSize
            source: "logo.png"
            sourceSize.width: header.logoSize * 2
            sourceSize.height: header.logoSize * 2
            fillMode: Image.PreserveAspectFit
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: S.appName
            color: header.textColor
            font.pixelSize: Theme.textTheme.headlineSmall.pixelSize
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: S.loginForMore
            color: header.textColor
            opacity: 0.85
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }
    }

    // One labelled field with its hint, or its message once a submit found it wanting. Items
    // declared inside it lie over its text box (the password's show/hide button).
    component FormField: ColumnLayout {
        id: field
        property string label
        property string hint
        property string errorKey
        property string value
        property bool masked: false
        // Whether the keys start here when the page shows (the first field still to fill).
        property bool home: false
        property real inputRightPadding: Theme.input.contentPadding
        default property alias overlay: input.data
        signal edited(string text)
        signal accepted()
        spacing: 4
        TextField {
            id: input
            Layout.fillWidth: true
            placeholderText: field.label
            text: field.value
            echoMode: field.masked ? TextInput.Password : TextInput.Normal
            hasError: field.errorKey !== ""
            rightPadding: field.inputRightPadding
            PageKeys.home: field.home
            // A password manager or a badge types here as fast as a scanner.
            PageKeys.credential: true
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
        }
        Label {
            Layout.fillWidth: true
            leftPadding: 12
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: field.errorKey !== "" ? S.fmt.byKey(field.errorKey, []) : field.hint
            color: field.errorKey !== "" ? Theme.colorScheme.error : Theme.semantic.textSecondary
            font.pixelSize: Theme.textTheme.bodySmall.pixelSize
            visible: text !== ""
        }
    }

    component LoginFormView: ColumnLayout {
        id: formView
        property int buttonHeight: 46
        spacing: 16

        Label {
            text: S.welcomeTitle
            color: Theme.colorScheme.onSurface
            font.pixelSize: Theme.textTheme.titleLarge.pixelSize
            font.weight: Font.DemiBold
        }
        FormField {
            id: tenantField
            Layout.fillWidth: true
            home: value === ""
            label: S.tenantCode
            hint: S.tenantCodeHint
            value: page.controller ? page.controller.tenantCode : ""
            onEdited: text => {
                if (page.controller)
                    page.controller.tenantCode = text;
            }
        }
        FormField {
            id: userField
            Layout.fillWidth: true
            home: !tenantField.home && value === ""
            label: S.username
            hint: S.usernameHint
            errorKey: page.controller ? page.controller.usernameError : ""
            value: page.controller ? page.controller.username : ""
            onEdited: text => {
                if (page.controller)
                    page.controller.username = text;
            }
        }
        FormField {
            Layout.fillWidth: true
            home: !tenantField.home && !userField.home
            label: S.password
            hint: S.passwordHint
            errorKey: page.controller ? page.controller.passwordError : ""
            value: page.controller ? page.controller.password : ""
            onEdited: text => {
                if (page.controller)
                    page.controller.password = text;
            }
            masked: page.controller ? page.controller.passwordHidden : true
            inputRightPadding: 48
            // Only Enter in the password field signs in.
            onAccepted: page.submit()
            ToolButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                objectName: "passwordEye"
                // Tab reaches it after the password; a click leaves the focus in the field.
                focusPolicy: Qt.TabFocus
                Accessible.name: page.controller && !page.controller.passwordHidden
                                 ? S.passwordHide : S.passwordShow
                onClicked: {
                    if (page.controller)
                        page.controller.togglePasswordHidden();
                }
                contentItem: AppIcon {
                    name: page.controller && !page.controller.passwordHidden ? "visibility"
                                                                             : "visibility_off"
                    color: Theme.semantic.textSecondary
                }
            }
        }
        Label {
            objectName: "loginSessionExpired"
            Layout.fillWidth: true
            visible: page.controller !== null && page.controller.sessionExpired
            text: S.loginSessionExpired
            color: Theme.colorScheme.error
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }
        Label {
            Layout.fillWidth: true
            visible: page.controller !== null && page.controller.phase === LoginPhase.Failed
            text: page.controller && page.controller.failureKey !== ""
                  ? S.fmt.byKey(page.controller.failureKey, []) : ""
            color: Theme.colorScheme.error
            wrapMode: Text.Wrap
            font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
        }
        FilledButton {
            id: loginButton
            objectName: "loginButton"
            Layout.fillWidth: true
            Layout.preferredHeight: formView.buttonHeight
            readonly property bool busy: page.controller !== null
                                         && page.controller.phase === LoginPhase.SigningIn
            enabled: !busy
            text: S.loginButton
            font.weight: Font.DemiBold
            onClicked: page.submit()
            BusyIndicator {
                anchors.centerIn: parent
                width: 22
                height: 22
                padding: 2
                running: loginButton.busy
                visible: loginButton.busy
                color: Theme.colorScheme.onPrimary
            }
            contentItem.visible: !busy
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scaffoldBackgroundColor
    }

    // Only the layout of the page's width is built, once it has a width; the form's state is the
    // controller's, so the other layout, built when the width crosses 600, shows the same values.
    // (Made here rather than by a Loader: Qt 6.4's Loader cannot build a component bound to its
    // file.)
    function placeLayout() {
        // From the width itself: `wide` may not have followed it yet when the width changes.
        const wanted = page.width > 0 ? (Breakpoints.isWide(page.width) ? wideLayout : narrowLayout)
                                      : null;
        if (wanted === page.layoutComponent)
            return;
        if (page.layout) {
            page.layout.visible = false;
            page.layout.destroy();
        }
        page.layoutComponent = wanted;
        page.layout = wanted ? wanted.createObject(page) as Item : null;
    }

    onWidthChanged: page.placeLayout()
    Component.onCompleted: page.placeLayout()

    // Below 600: brand band with rounded lower corners, the form card overlapping its edge.
    Component {
        id: narrowLayout
        Flickable {
            id: narrow
            width: page.width
            height: page.height
            contentHeight: narrowColumn.height + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Item {
                id: narrowColumn
                width: narrow.width
                height: narrowCard.y + narrowCard.height
                BrandGradient {
                    id: band
                    width: parent.width
                    height: 260
                    cornerRadius: 28
                }
                BrandHeader {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 48
                    textColor: "white"
                    logoSize: 68
                }
                Card {
                    id: narrowCard
                    x: 16
                    y: band.height - 48
                    width: parent.width - 32
                    LoginFormView {
                        width: parent.width
                        buttonHeight: 44
                    }
                }
            }
        }
    }

    // From 600: the gradient fills the window, a 440-wide card stands in its centre.
    Component {
        id: wideLayout
        Item {
            width: page.width
            height: page.height
            BrandGradient {
                anchors.fill: parent
            }
            Flickable {
                id: wideArea
                anchors.fill: parent
                contentHeight: Math.max(height, wideCard.height + 64)
                clip: true
                // White on the brand gradient, where the usual thumb would vanish.
                ScrollBar.vertical: ScrollBar {
                    id: wideBar
                    thumbColor: Qt.rgba(1, 1, 1, wideBar.hovered || wideBar.pressed ? 0.85 : 0.6)
                }
                Card {
                    id: wideCard
                    width: 440
                    x: (wideArea.width - width) / 2
                    y: Math.max(32, (wideArea.height - height) / 2)
                    padding: 32
                    ColumnLayout {
                        width: parent.width
                        spacing: 24
                        BrandHeader {
                            Layout.alignment: Qt.AlignHCenter
                        }
                        LoginFormView {
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
    }
}
