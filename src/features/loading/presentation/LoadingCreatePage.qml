pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// A new loading list: packed outbound pickings of one warehouse are scanned (the first one fixes
// the warehouse), the vehicle's details are filled in, and Create opens the new list's detail.
Rectangle {
    id: page

    property PageEntry entry: null
    readonly property LoadingCreateController controller: entry ? entry.holder as LoadingCreateController : null

    color: Theme.scaffoldBackgroundColor

    Connections {
        target: page.controller
        function onCreated(location: string) {
            if (page.entry)
                page.entry.router.go(location);
        }
    }

    Connections {
        target: page.controller ? page.controller.basket : null
        function onAccepted() {
            scanField.clearSubmitted();
        }
    }

    component FormField: TextField {
        Layout.fillWidth: true
    }

    AdaptiveScaffold {
        anchors.fill: parent
        title: S.loadingCreate
        backLabel: S.navLoading
        entry: page.entry

        PageBody {
            ScrollView {
                id: scroll
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: scroll.availableWidth
                    spacing: 4

                    Item {
                        Layout.preferredHeight: 4
                    }

                    OrvaneCard {
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: parent.width
                            spacing: 8
                            ScanField {
                                id: scanField
                                objectName: "loadingScanField"
                                Layout.fillWidth: true
                                label: S.loadingScanPicking
                                router: page.entry ? page.entry.router : null
                                focusOnShow: true
                                onSubmitted: code => {
                                    if (page.controller)
                                        page.controller.basket.scan(code);
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: S.loadingScanHint
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                color: Theme.semantic.textTertiary
                            }
                            RowLayout {
                                objectName: "loadingWarehouseRow"
                                visible: page.controller.basket.warehouseCode !== ""
                                spacing: 6
                                AppIcon {
                                    name: "warehouse"
                                    size: 18
                                    color: Theme.colorScheme.primary
                                }
                                Text {
                                    objectName: "loadingWarehouseText"
                                    text: S.loadingWarehouse + ": " + page.controller.basket.warehouseCode
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.textTheme.bodyMedium.pixelSize
                                    color: Theme.colorScheme.onSurface
                                }
                            }
                        }
                    }

                    OrvaneCard {
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: parent.width
                            spacing: 8
                            Text {
                                objectName: "loadingLinesTitle"
                                text: page.controller.linesTitle
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.textTheme.titleSmall.pixelSize
                                font.weight: Font.DemiBold
                                color: Theme.colorScheme.onSurface
                            }
                            Text {
                                visible: page.controller.basket.count === 0
                                text: S.loadingLineEmpty
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                color: Theme.semantic.textTertiary
                            }
                            Repeater {
                                model: page.controller.basket.rows
                                delegate: LoadingPickingRow {
                                    required property int index
                                    required subtitle
                                    required title
                                    objectName: "loadingScannedRow"
                                    Layout.fillWidth: true
                                    buttonIcon: "close"
                                    buttonTip: S.commonCancel
                                    buttonEnabled: !page.controller.busy
                                    onButtonClicked: page.controller.basket.remove(index)
                                }
                            }
                        }
                    }

                    OrvaneCard {
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: parent.width
                            spacing: 8
                            FormField {
                                id: vehicleField
                                objectName: "loadingVehicleField"
                                placeholderText: S.loadingVehicle
                            }
                            Text {
                                Layout.fillWidth: true
                                Layout.leftMargin: 12
                                text: S.loadingVehiclePlaceholder
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.textTheme.bodySmall.pixelSize
                                color: Theme.semantic.textTertiary
                            }
                            FormField {
                                id: carrierField
                                objectName: "loadingCarrierField"
                                placeholderText: S.loadingCarrier
                            }
                            FormField {
                                id: driverField
                                objectName: "loadingDriverField"
                                placeholderText: S.loadingDriver
                            }
                            FormField {
                                id: phoneField
                                objectName: "loadingDriverPhoneField"
                                placeholderText: S.loadingDriverPhone
                                inputMethodHints: Qt.ImhDialableCharactersOnly
                            }
                            FormField {
                                id: remarkField
                                objectName: "loadingRemarkField"
                                placeholderText: S.loadingRemark
                            }
                        }
                    }

                    FilledButton {
                        objectName: "loadingCreateButton"
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        Layout.topMargin: 8
                        Layout.bottomMargin: 16
                        Layout.preferredHeight: 48
                        enabled: !page.controller.busy
                        text: S.loadingCreate
                        icon.source: page.controller.busy ? "" : WidgetRules.icon("local_shipping")
                        onClicked: page.controller.submit(vehicleField.text, carrierField.text, driverField.text,
                                                     phoneField.text, remarkField.text)
                        BusyIndicator {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 16
                            width: 20
                            height: 20
                            visible: page.controller.busy
                            running: visible
                        }
                    }
                }
            }
        }
    }
}
