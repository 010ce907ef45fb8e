import QtQuick
import QtQuick.Layouts
import Rurodida

// Onward to the Wi-Fi page and to what is listening for connections.
Card {
    tint: Theme.accent
    LinkRow {
        title: "Wi-Fi & Speed Test"
        detail: "Signal strength, saved networks, channel congestion and a speed test"
        symbol: "wifi"
        section: "wifi"
    }
    Rectangle { color: Theme.alpha(Theme.primary, 0.25); opacity: 0.4; Layout.fillWidth: true; Layout.preferredHeight: 1 }
    LinkRow {
        title: "Ports & Servers"
        detail: "What is listening for connections on this computer, and how to stop it"
        symbol: "point.3.connected.trianglepath.dotted"
        section: "ports"
    }
}
