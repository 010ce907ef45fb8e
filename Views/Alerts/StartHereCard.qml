import QtQuick
import QtQuick.Layouts
import Rurodida

// Three first steps for a new user; "Just look around" hides the card for good.
Card {
    id: card
    signal dismissed()
    title: "New here? Start with one of these"
    symbol: "sparkles"
    tint: Theme.accent
    Layout.fillHeight: false

    PlainText {
        Layout.fillWidth: true
        text: "Rurodida shows you what your computer is doing and whether it needs attention. Pick a first step — you can change your mind any time."
        font.pixelSize: 13
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
    RowLayout {
        spacing: 10
        PushButton {
            text: "Run a Complete Checkup"
            symbol: "stethoscope"
            tinted: true
            tint: Theme.accent
            onClicked: { OverviewPageModel.runCheckup(); AppNavigation.section = "checkup" }
        }
        PushButton {
            text: "See what's running"
            symbol: "list.bullet.rectangle"
            onClicked: AppNavigation.section = "processes"
        }
        PushButton {
            text: "Just look around"
            symbol: "hand.wave"
            onClicked: { AppNavigation.section = "overview"; card.dismissed() }
        }
    }
    PlainText {
        Layout.fillWidth: true
        text: "The sidebar groups every screen. If you only want a few, hide the rest in Settings → Sidebar."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
    }
}
