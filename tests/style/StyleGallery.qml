import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// Every control of the style on one page, for developers: the style test loads it, and with
// TARVOLT_SCREENSHOT_DIR set it saves a picture in the light and in the dark theme.
ApplicationWindow {
    id: window

    width: 1280
    height: 860
    visible: true
    title: "TarvoltStyle gallery"

    header: AppBar {
        title: "Control gallery"
        canGoBack: true
        ToolButton {
            icon.source: "qrc:/TarvoltStyle/icons/material/outlined/notifications.svg"
        }
    }

    footer: BottomNavigationBar {
        currentIndex: 0
        destinations: ListModel {
            ListElement { label: "Dashboard"; iconName: "dashboard" }
            ListElement { label: "Approval"; iconName: "approval" }
            ListElement { label: "WMS"; iconName: "warehouse" }
        }
    }

    component Section: Label {
        font.pixelSize: Theme.textTheme.titleSmall.pixelSize
        font.weight: Theme.textTheme.titleSmall.weight
        color: Theme.semantic.textSecondary
        Layout.topMargin: 8
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        RowLayout {
            id: columns
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 32

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 380
                spacing: 12

                Section { text: "Buttons" }
                RowLayout {
                    spacing: 12
                    Button { objectName: "elevatedButton"; text: "Elevated" }
                    FilledButton { objectName: "filledButton"; text: "Filled" }
                    OutlinedButton { objectName: "outlinedButton"; text: "Outlined" }
                }
                RowLayout {
                    spacing: 12
                    // Focused from the keyboard: shows the focus ring.
                    Button {
                        text: "OK"
                        Component.onCompleted: forceActiveFocus(Qt.TabFocusReason)
                    }
                    Button { text: "Disabled"; enabled: false }
                    ToolButton { icon.source: "qrc:/TarvoltStyle/icons/material/outlined/menu.svg" }
                }

                Section { text: "Text fields" }
                TextField { objectName: "textField"; Layout.fillWidth: true; placeholderText: "Account" }
                TextField { Layout.fillWidth: true; placeholderText: "Location code"; text: "A-01-02" }
                TextField {
                    Layout.fillWidth: true
                    placeholderText: "Quantity"
                    text: "abc"
                    validator: IntValidator { bottom: 0 }
                }
                TextField { Layout.fillWidth: true; placeholderText: "Account"; hasError: true }
                TextField {
                    Layout.fillWidth: true
                    placeholderText: "Password"
                    text: "secret"
                    echoMode: TextInput.Password
                }
                SearchField { Layout.fillWidth: true; placeholderText: "Search products" }

                Section { text: "Chips" }
                RowLayout {
                    spacing: 8
                    Chip { text: "All"; checked: true }
                    Chip { text: "Open" }
                    Chip { text: "Done" }
                }

                Section { text: "Segmented buttons" }
                SegmentedButtons { segments: ["Light", "Dark", "System"]; currentIndex: 1 }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 380
                spacing: 12

                Section { text: "Card" }
                Card {
                    objectName: "card"
                    Layout.fillWidth: true
                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 4
                        Label {
                            text: "OUT/00042"
                            font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                            font.weight: Theme.textTheme.titleMedium.weight
                        }
                        Label { text: "3 lines · 12 units"; color: Theme.semantic.textSecondary }
                    }
                }

                Section { text: "Tabs" }
                TabBar {
                    Layout.fillWidth: true
                    currentIndex: 0
                    TabButton { text: "Lines" }
                    TabButton { text: "Packages" }
                    TabButton { text: "History" }
                }

                Section { text: "List rows" }
                ItemDelegate {
                    Layout.fillWidth: true
                    text: "Notifications"
                    icon.source: "qrc:/TarvoltStyle/icons/material/outlined/notifications.svg"
                }
                ItemDelegate {
                    Layout.fillWidth: true
                    text: "Profile"
                    highlighted: true
                    icon.source: "qrc:/TarvoltStyle/icons/material/outlined/person.svg"
                }
                Divider { Layout.fillWidth: true }

                Section { text: "Switches" }
                RowLayout {
                    spacing: 16
                    Switch { text: "On"; checked: true }
                    Switch { text: "Off" }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 12

                Section { text: "Progress" }
                ProgressBar { Layout.fillWidth: true; value: 0.6 }
                RowLayout {
                    spacing: 16
                    BusyIndicator { running: true }
                    FilledButton {
                        implicitWidth: 120
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            padding: 2
                            running: true
                            color: Theme.colorScheme.onPrimary
                        }
                    }
                    ScrollView {
                        Layout.preferredWidth: 120
                        Layout.preferredHeight: 60
                        Column {
                            Repeater {
                                model: 8
                                delegate: Label { required property int index; text: "Row " + index }
                            }
                        }
                    }
                }

                Section { text: "Tooltip, menu, dialog" }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    OutlinedButton {
                        id: tipAnchor
                        y: 0
                        anchors.right: parent.right
                        text: "Hover me"
                    }
                    // Popups open once the window exists.
                    Timer {
                        running: true
                        interval: 0
                        onTriggered: tipAnchor.ToolTip.show("Expand menu", -1)
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    Menu {
                        id: menu
                        visible: true
                        closePolicy: Popup.NoAutoClose
                        MenuItem { text: "Freeze"; icon.source: "qrc:/TarvoltStyle/icons/material/outlined/cloud_off.svg" }
                        MenuItem { text: "Move" }
                        MenuSeparator {}
                        MenuItem { text: "Count" }
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 240
                    Dialog {
                        visible: true
                        modal: false
                        closePolicy: Popup.NoAutoClose
                        width: parent.width
                        title: "Cancel picking?"
                        standardButtons: Dialog.Cancel | Dialog.Ok
                        Label { text: "The picking is cancelled on the server."; wrapMode: Text.Wrap; width: parent.width }
                    }
                }

                Section { text: "Type scale" }
                Repeater {
                    model: ["displaySmall", "headlineSmall", "titleLarge", "bodyLarge", "bodyMedium", "bodySmall", "labelSmall"]
                    delegate: Label {
                        required property string modelData
                        text: modelData + " 仓储作业"
                        font.pixelSize: Theme.textTheme[modelData].pixelSize
                        font.weight: Theme.textTheme[modelData].weight
                    }
                }
            }
        }
    }
}
