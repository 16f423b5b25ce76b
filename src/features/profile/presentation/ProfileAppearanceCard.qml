pragma ComponentBehavior: Bound

import QtQuick
import TarvoltStyle
import Tarvolt

// The accent colour, the theme mode and the language of the whole application. The choices
// stay available while an action runs.
OrvaneCard {
    id: card

    property ProfilePageController controller: null

    component Heading: Row {
        id: heading
        property string iconName
        property string text
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: heading.iconName
            size: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: heading.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.colorScheme.onSurface
        }
    }

    padding: 0

    Column {
        x: 12
        y: 8
        width: parent.width - 24
        bottomPadding: 16

        Heading {
            iconName: "palette"
            text: S.themeColor
        }
        Item { width: 1; height: 8 }
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: card.controller ? card.controller.swatches : []
                delegate: Item {
                    id: swatch
                    required property int index
                    required property color modelData
                    readonly property bool chosen: card.controller
                                                   && card.controller.selectedSwatch === index
                    objectName: "swatch" + index
                    width: 32
                    height: 32
                    activeFocusOnTab: true
                    Keys.onReturnPressed: card.controller.chooseSwatch(swatch.index)
                    Keys.onEnterPressed: card.controller.chooseSwatch(swatch.index)
                    Keys.onSpacePressed: card.controller.chooseSwatch(swatch.index)
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: swatch.modelData
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: width / 2
                        visible: swatch.chosen
                        color: "transparent"
                        border.width: 3
                        border.color: Theme.colorScheme.outline
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.controller.chooseSwatch(swatch.index)
                    }
                    FocusRing {
                        anchors.margins: -6
                        shapeRadius: 16
                        shown: swatch.activeFocus
                    }
                }
            }
        }
        Item { width: 1; height: 12 }
        Heading {
            iconName: "dark_mode"
            text: S.darkMode
        }
        Item { width: 1; height: 4 }
        SegmentedButtons {
            id: themeModes
            objectName: "themeModeSegments"
            segments: [S.followSystem, S.light, S.dark]
            currentIndex: card.controller ? card.controller.themeModeIndex : 0
            onActivated: index => {
                card.controller.chooseThemeMode(index);
                // The selection follows what the theme state holds, not the click.
                themeModes.currentIndex = Qt.binding(() => card.controller ? card.controller.themeModeIndex : 0);
            }
        }
        Item { width: 1; height: 12 }
        Heading {
            iconName: "language"
            text: S.language
        }
        Item { width: 1; height: 4 }
        SegmentedButtons {
            id: languages
            objectName: "languageSegments"
            // The languages' own names, the same in either language.
            segments: ["中文", "English"]
            currentIndex: card.controller ? card.controller.languageIndex : 0
            onActivated: index => {
                card.controller.chooseLanguage(index);
                languages.currentIndex = Qt.binding(() => card.controller ? card.controller.languageIndex : 0);
            }
        }
    }
}
