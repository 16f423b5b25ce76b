pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tarvolt

// A filled text field of corner radius 10 and 12 of padding. The placeholder is the field's
// label: inside as a hint while the field is empty and unfocused, floating above the text
// otherwise. A field whose placeholder is a value to suggest, not a label (`hintOnly`), shows it
// only while empty, so the value typed is never read beside the one suggested. An idle field in the light theme has a hairline outline; the outline shows when
// focused (primary) and in the error colour when the page says
// the field is wrong (`hasError`, for example after a submit) or the text is not acceptable to the
// validator. A masked field shows a bullet per character. A right click opens the edit menu.
T.TextField {
    id: control

    property bool hintOnly: false
    readonly property bool empty: control.text === "" && control.preeditText === ""
    readonly property bool hasLabel: control.placeholderText !== "" && !control.hintOnly
    readonly property bool floating: control.hasLabel
                                     && (control.activeFocus || control.text !== ""
                                         || control.preeditText !== "")
    // Set by the page while it shows an error message for the field.
    property bool hasError: false
    readonly property bool error: control.hasError || (control.text !== "" && !control.acceptableInput)
    // The light fill hardly differs from a light page, so an idle field there is outlined with a
    // hairline; the dark fill stands out by itself.
    readonly property color idleBorderColor: Theme.isDark ? Theme.input.enabledBorderColor
                                                          : Theme.semantic.hairline

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    leftPadding: Theme.input.contentPadding
    rightPadding: Theme.input.contentPadding
    topPadding: control.hasLabel ? Theme.input.contentPadding + 8 : Theme.input.contentPadding
    bottomPadding: control.hasLabel ? Theme.input.contentPadding - 4 : Theme.input.contentPadding

    color: Theme.colorScheme.onSurface
    selectionColor: Theme.textSelection.selectionColor
    selectedTextColor: Theme.colorScheme.onSurface
    placeholderTextColor: Theme.input.hintColor
    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
    verticalAlignment: TextInput.AlignVCenter
    passwordCharacter: "\u2022"

    cursorDelegate: Rectangle {
        width: 2
        color: Theme.textSelection.cursorColor
        visible: control.activeFocus && control.selectionStart === control.selectionEnd
    }

    TextEditMenuOpener {
        id: editMenu
        field: control
    }
    Keys.onPressed: event => editMenu.takeMenuKey(event)

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.floating ? 6 : (control.height - height) / 2
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        // The application's font, whose fallback list a copied family name would lose.
        font.pixelSize: control.floating ? 12 : Theme.input.hintSize
        color: control.error ? Theme.input.errorBorderColor
                             : control.floating && control.activeFocus ? Theme.input.focusedBorderColor
                                                                      : Theme.input.hintColor
        visible: control.hasLabel || (control.hintOnly && control.empty)
        Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: Theme.input.borderRadius
        color: Theme.input.fillColor
        opacity: control.enabled ? 1 : 0.6
        border.width: Theme.input.borderWidth
        border.color: control.error ? (control.activeFocus ? Theme.input.focusedErrorBorderColor
                                                           : Theme.input.errorBorderColor)
                                    : control.activeFocus ? Theme.input.focusedBorderColor
                                                          : control.idleBorderColor
    }
}
