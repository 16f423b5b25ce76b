import QtQuick
import QtQuick.Layouts
import TarvoltStyle
import Tarvolt

// The status strip above the shell's content: the offline warning, or a stalled queue with the
// number of operations it holds back, in the warning colour, or the number of operations waiting
// to sync in the info colour, on a 12 % tint of that colour. It takes no room when there is
// nothing to say.
Rectangle {
    id: strip

    property ShellBanner banner: null

    readonly property int kind: banner ? banner.kind : ShellBanner.None
    readonly property color tone: kind === ShellBanner.Offline || kind === ShellBanner.Stalled
                                  ? Theme.semantic.semanticWarning : Theme.semantic.semanticInfo

    visible: kind !== ShellBanner.None
    implicitHeight: visible ? row.implicitHeight + 12 : 0
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    Behavior on color {
        ColorAnimation { duration: 200 }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        AppIcon {
            Layout.alignment: Qt.AlignTop
            name: "cloud_off"
            size: 16
            color: strip.tone
        }
        Text {
            objectName: "bannerText"
            Layout.fillWidth: true
            text: strip.kind === ShellBanner.Offline ? S.offlineBanner
                  // A posting whose record could not be written stalls the queue with nothing in it.
                  : strip.kind === ShellBanner.Stalled ? (strip.banner.pendingCount > 0 ? S.outboxStoreStalled + " · " + S.fmt.outboxPendingBanner(strip.banner.pendingCount) : S.outboxStoreStalledNothingQueued)
                  : strip.kind === ShellBanner.Pending ? S.fmt.outboxPendingBanner(strip.banner.pendingCount)
                                                       : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: strip.tone
        }
    }
}
