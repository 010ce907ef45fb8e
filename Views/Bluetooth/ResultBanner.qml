import QtQuick
import QtQuick.Layouts
import Rurodida

// The banner at the top of the page: an action's sentence, green when accepted, orange when
// refused; or the developers' preview note, without a close button.
Rectangle {
    id: banner
    property bool ok: true
    property string message
    property string symbol: ok ? "checkmark.circle" : "exclamationmark.triangle"
    property bool closable: true
    readonly property color tint: ok ? Theme.good : Theme.warn
    signal closed()

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: Theme.alpha(tint, 0.12)

    RowLayout {
        id: row
        x: 10
        y: 10
        width: banner.width - 20
        spacing: 8
        Symbol { name: banner.symbol; color: banner.tint; size: 13 }
        PlainText {
            text: banner.message
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PushButton {
            visible: banner.closable
            symbol: "xmark"
            bordered: false
            onClicked: banner.closed()
        }
    }
}
