import QtQuick
import QtQuick.Layouts
import Rurodida

// Why network names are hidden and how to reveal them; shown only while the location
// permission withholds them.
Card {
    id: card
    required property WiFiPage page
    Layout.fillHeight: false
    title: "The system is hiding Wi-Fi names"
    symbol: "location.slash"
    tint: Theme.warn

    PlainText {
        text: "The system only tells apps the names of Wi-Fi networks if you allow Location access. Rurodida uses it for nothing else — everything on this screen is read on your computer and never sent anywhere."
        font.pixelSize: 13
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 10
        TipButton {
            visible: card.page.locationUndetermined
            text: "Allow access"
            tip: "The system will show its own permission prompt."
        }
        PushButton {
            text: "Open Privacy settings"
            onClicked: card.page.openLocationSettings()
        }
        PlainText {
            text: "Then come back to this screen — the names appear by themselves."
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
