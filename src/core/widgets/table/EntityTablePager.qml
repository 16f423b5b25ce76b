pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The footer of a wide table: the page-size choice, the range shown ("1–10 of 57") and the
// first, previous, next and last page buttons.
Item {
    id: pager

    required property WideEntityTableController controller

    implicitHeight: 56

    // The page-size menu, made the first time it is asked for: a table opens without it.
    property Menu sizeMenu: null

    // Opens the sizes offered now (they follow the table's height) above the button: the footer
    // lies at the window's bottom edge, where a menu opened below would show its first entry
    // only. The chosen size has the focus, so the keys (arrows, Tab, Enter) work the menu however
    // it was opened.
    function showSizeMenu(button: Item) {
        if (!pager.sizeMenu)
            pager.sizeMenu = sizeMenuComponent.createObject(button) as Menu;
        const menu = pager.sizeMenu;
        while (menu.count > 0)
            menu.takeItem(0).destroy();
        let chosen = 0;
        for (const size of pager.controller.offeredPageSizes) {
            if (size === pager.controller.pageSize)
                chosen = menu.count;
            menu.addItem(sizeEntryComponent.createObject(null, { size: size }) as MenuItem);
        }
        (menu.contentItem as ListView).forceLayout();
        menu.popup(button, 0, -menu.implicitHeight);
        // Focused before it becomes the current entry: made current first, it takes the focus
        // for no reason the ring shows for, and focusing it again changes nothing.
        const entry = menu.itemAt(chosen);
        if (entry)
            entry.forceActiveFocus(Qt.TabFocusReason);
        menu.currentIndex = chosen;
    }

    Component {
        id: sizeMenuComponent
        Menu {
            objectName: "pageSizeMenu"
            width: 96
        }
    }

    Component {
        id: sizeEntryComponent
        MenuItem {
            required property int size
            objectName: "pageSize" + size
            height: 36
            text: size
            font.pixelSize: 13
            font.weight: size === pager.controller.pageSize ? Font.DemiBold : Font.Normal
            onTriggered: pager.controller.choosePageSize(size)
        }
    }

    component PageButton: ToolButton {
        property string iconName

        icon.source: WidgetRules.icon(iconName)
        ToolTip.visible: hovered
    }

    RowLayout {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            text: S.tableRowsPerPage
            font.pixelSize: 12
            lineHeight: 1
            color: Theme.semantic.textSecondary
        }
        ToolButton {
            id: sizeButton
            objectName: "pageSizeButton"
            text: pager.controller.pageSize
            display: AbstractButton.TextBesideIcon
            LayoutMirroring.enabled: true
            icon.source: WidgetRules.icon("arrow_drop_down")
            icon.width: 20
            icon.height: 20
            spacing: 2
            font.pixelSize: 12
            onClicked: pager.showSizeMenu(sizeButton)
        }
        Item {
            implicitWidth: 20
        }
        Label {
            objectName: "pageRange"
            text: S.fmt.tableRowRange(pager.controller.firstRowNumber, pager.controller.lastRowNumber,
                                      pager.controller.shownCount)
            font.pixelSize: 12
            lineHeight: 1
            color: Theme.semantic.textSecondary
        }
        Item {
            implicitWidth: 12
        }
        PageButton {
            objectName: "firstPage"
            iconName: "first_page"
            ToolTip.text: S.tableFirstPage
            enabled: pager.controller.pageIndex > 0
            onClicked: pager.controller.showPage(0)
        }
        PageButton {
            objectName: "previousPage"
            iconName: "chevron_left"
            ToolTip.text: S.tablePreviousPage
            enabled: pager.controller.pageIndex > 0
            onClicked: pager.controller.showPage(pager.controller.pageIndex - 1)
        }
        PageButton {
            objectName: "nextPage"
            iconName: "chevron_right"
            ToolTip.text: S.tableNextPage
            enabled: pager.controller.pageIndex < pager.controller.pageCount - 1
            onClicked: pager.controller.showPage(pager.controller.pageIndex + 1)
        }
        PageButton {
            objectName: "lastPage"
            iconName: "last_page"
            ToolTip.text: S.tableLastPage
            enabled: pager.controller.pageIndex < pager.controller.pageCount - 1
            onClicked: pager.controller.showPage(pager.controller.pageCount - 1)
        }
    }
}
