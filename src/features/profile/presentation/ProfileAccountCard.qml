import QtQuick
import TarvoltStyle
import Tarvolt

// The organisation rows, the mobile and e-mail rows (tap to bind), the last sign-in and the way
// to the multi-factor settings.
OrvaneCard {
    id: card

    property ProfilePageController controller: null
    readonly property bool busy: controller ? controller.busy : false

    signal bindRequested(bool phone)
    signal mfaRequested

    padding: 0

    Column {
        x: 12
        y: 6
        width: parent.width - 24
        bottomPadding: 12

        InfoRow {
            width: parent.width
            label: S.profileOrgUnit
            value: card.controller ? card.controller.orgUnitName : ""
        }
        InfoRow {
            width: parent.width
            label: S.profilePosition
            value: card.controller ? card.controller.positionName : ""
        }
        InfoRow {
            width: parent.width
            label: S.tenantCode
            value: card.controller ? card.controller.tenantName : ""
        }
        ProfileActionRow {
            objectName: "mobileRow"
            width: parent.width
            enabled: !card.busy
            iconName: "phone_android"
            title: S.profileMobile
            value: card.controller ? card.controller.mobileText : ""
            onClicked: card.bindRequested(true)
        }
        ProfileActionRow {
            objectName: "emailRow"
            width: parent.width
            enabled: !card.busy
            iconName: "mail"
            title: S.profileEmail
            value: card.controller ? card.controller.emailText : ""
            onClicked: card.bindRequested(false)
        }
        InfoRow {
            width: parent.width
            label: S.profileLastLogin
            value: card.controller ? card.controller.lastLoginAt : ""
        }
        ProfileActionRow {
            objectName: "mfaRow"
            width: parent.width
            enabled: !card.busy
            iconName: "verified_user"
            title: S.profileMfa
            onClicked: card.mfaRequested()
        }
    }
}
