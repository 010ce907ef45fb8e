pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// A sheet or alert of the window it is declared in: drawn over the whole window, sidebar
// included, and modal while `shown`. No press, release, wheel or hover reaches what lies
// beneath; it takes the keyboard when it opens, on its default button (or the control it names
// in `initialFocus`, such as a name to type), keeps it among its own controls (Tab and
// Shift+Tab cycle through them, Space or Return presses the focused one) and gives it back when
// it closes, to what opened the menu it came from if it came from one; Return elsewhere chooses
// the default button and Escape the cancel button. An alert is its `title`, `message` and
// `buttons`; a sheet puts its own content inside and answers `accepted` and `cancelled`.
// The owner decides when it is shown: choosing only reports the answer.
FocusScope {
    id: sheet
    property bool shown: false
    property string title
    property string message
    // Left to right from the trailing edge: the first is the default button.
    property list<string> buttons
    property int defaultButton: buttons.length > 0 ? 0 : -1
    // With two or more buttons the last cancels; a lone button is also what Escape means.
    property int cancelButton: buttons.length > 0 ? buttons.length - 1 : -1
    // Whether Escape answers a sheet without buttons (`cancelled`).
    property bool escapeCancels: true
    // The control the keys start on; without one, the default button.
    property Item initialFocus: null
    // A click on the dimmed window around the card cancels only where the screen says so.
    property bool backdropCloses: false
    property bool destructive: false
    property bool warning: false
    property real padding: 20
    property real minimumWidth: 300
    property real maximumWidth: 460
    property real dim: 0.35
    // Each button is named this followed by its index.
    property string buttonName: "sheetButton"
    // The last button chosen, for whoever waits on the sheet from outside QML.
    property int answer: -1
    default property alias content: body.data
    readonly property Item card: card
    // Read by the window-wide key handlers: keys inside a shown sheet are the sheet's.
    readonly property bool holdsKeys: presented

    signal chosen(int index)
    signal accepted()
    signal cancelled()

    readonly property bool presented: shown && Window.window !== null && Window.window.visible
    property Item returnFocus: null

    function choose(index: int) {
        sheet.answer = index;
        sheet.chosen(index);
    }
    function activateDefault() {
        if (sheet.defaultButton >= 0)
            sheet.choose(sheet.defaultButton);
        else
            sheet.accepted();
    }
    function cancel() {
        if (sheet.cancelButton >= 0)
            sheet.choose(sheet.cancelButton);
        else if (sheet.escapeCancels)
            sheet.cancelled();
    }
    function present() {
        const current = sheet.windowFocus;
        // A menu that had the keys is closed below: they go back to what had them before it.
        sheet.returnFocus = current && !sheet.isAncestorOf(current) ? Sheets.beneathPopup(sheet, current) : null;
        Sheets.closePopups(sheet);
        Sheets.hold(sheet, true);
        sheet.forceActiveFocus();
        // A control of the content that asks for the keys keeps them.
        if (sheet.Window.activeFocusItem !== sheet)
            return;
        const first = sheet.initialFocus ?? buttonRepeater.itemAt(sheet.buttons.length - 1 - sheet.defaultButton);
        // Asked before the sheet is drawn: its own visibility follows `shown` a moment later.
        if (first && first.enabled)
            first.forceActiveFocus(Qt.TabFocusReason);
    }
    function dismiss() {
        Sheets.hold(sheet, false);
        const back = sheet.returnFocus;
        sheet.returnFocus = null;
        if (back && back.visible)
            back.forceActiveFocus();
    }
    function isAncestorOf(item: Item): bool {
        for (let i = item; i; i = i.parent)
            if (i === sheet)
                return true;
        return false;
    }

    // Over everything the window holds, under the popups a control of the card may open:
    // `Sheets.follow` moves it onto the window's content item whenever it enters a window.
    readonly property Item windowFocus: Window.activeFocusItem
    function adopt() {
        // Sized here rather than anchored: declared inside a layout, anchors would clash.
        sheet.x = 0;
        sheet.y = 0;
        sheet.width = Qt.binding(() => sheet.parent ? sheet.parent.width : 0);
        sheet.height = Qt.binding(() => sheet.parent ? sheet.parent.height : 0);
    }
    onPresentedChanged: sheet.presented ? sheet.present() : sheet.dismiss()
    Component.onCompleted: {
        Sheets.follow(sheet);
        if (sheet.presented)
            sheet.present();
    }

    z: 1000
    visible: shown

    // Every key ends here: a window-wide shortcut would act on the screen beneath. Quitting
    // stays possible.
    Keys.onShortcutOverride: event => {
        event.accepted = !(event.key === Qt.Key_Q && (event.modifiers & Qt.ControlModifier));
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            sheet.activateDefault();
        else if (event.key === Qt.Key_Escape)
            sheet.cancel();
        // Tab and Shift+Tab never get here: `Sheets.hold` cycles them through the card.
        event.accepted = true;
    }
    Keys.onReleased: event => event.accepted = true

    MouseArea {
        id: backdrop
        objectName: "sheetBackdrop"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.ArrowCursor
        property bool pressedOutside: false
        onPressed: mouse => {
            const p = backdrop.mapToItem(card, mouse.x, mouse.y);
            backdrop.pressedOutside = !card.contains(p);
            sheet.forceActiveFocus();
        }
        onClicked: mouse => {
            const p = backdrop.mapToItem(card, mouse.x, mouse.y);
            if (sheet.backdropCloses && backdrop.pressedOutside && !card.contains(p)
                    && mouse.button === Qt.LeftButton)
                sheet.cancel();
        }
        onWheel: wheel => wheel.accepted = true
        // An accepted press still goes on to the pointer handlers beneath (a row's tap) unless
        // a handler holds it exclusively.
        TapHandler {
            acceptedButtons: Qt.AllButtons
            gesturePolicy: TapHandler.WithinBounds
            grabPermissions: PointerHandler.TakeOverForbidden
        }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, sheet.dim)
        }
    }

    // A soft shadow under the card, drawn without an effect pass.
    Repeater {
        model: 4
        delegate: Rectangle {
            required property int index
            x: card.x - index * 2
            y: card.y + 4 + index * 2
            width: card.width + index * 4
            height: card.height + index * 2
            radius: card.radius + index * 2
            color: Qt.rgba(0, 0, 0, 0.07)
        }
    }

    Rectangle {
        id: card
        objectName: "sheetCard"
        anchors.centerIn: parent
        // As wide as its longest line needs, up to the widest a sheet may be; longer text wraps.
        // The lines are measured unwrapped: a wrapped text's own width follows the card's, which
        // would go round in circles.
        readonly property real naturalWidth: Math.max(
            sheet.title.length > 0 ? widest(titleMetrics, sheet.title)
                                     + (sheet.warning ? warningSymbol.implicitWidth + heading.spacing : 0) : 0,
            sheet.message.length > 0 ? widest(messageMetrics, sheet.message) : 0,
            buttonRow.implicitWidth, body.implicitWidth)
        function widest(metrics: FontMetrics, text: string): real {
            let w = 0;
            for (const line of text.split("\n"))
                w = Math.max(w, metrics.advanceWidth(line));
            return Math.ceil(w);
        }
        FontMetrics { id: titleMetrics; font: titleText.font }
        FontMetrics { id: messageMetrics; font: messageText.font }
        width: Math.min(Math.max(naturalWidth + 2 * sheet.padding, sheet.minimumWidth),
                        sheet.maximumWidth, sheet.width - 40)
        height: Math.min(column.implicitHeight + 2 * sheet.padding, sheet.height - 40)
        radius: 12
        color: Theme.windowBackground
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.12)
        clip: true
        // Holds a press the card's own controls leave, without taking it from them.
        TapHandler {
            acceptedButtons: Qt.AllButtons
            gesturePolicy: TapHandler.WithinBounds
            grabPermissions: PointerHandler.TakeOverForbidden
        }

        ColumnLayout {
            id: column
            x: sheet.padding
            y: sheet.padding
            width: card.width - 2 * sheet.padding
            spacing: 12

            RowLayout {
                id: heading
                visible: sheet.title.length > 0
                Layout.fillWidth: true
                spacing: 8
                Symbol {
                    id: warningSymbol
                    visible: sheet.warning
                    Layout.alignment: Qt.AlignTop
                    name: "exclamationmark.triangle.fill"
                    size: 18
                    color: Theme.warn
                }
                PlainText {
                    id: titleText
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: sheet.title
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
            PlainText {
                id: messageText
                objectName: "sheetMessage"
                visible: sheet.message.length > 0
                Layout.fillWidth: true
                text: sheet.message
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
            }
            ColumnLayout {
                id: body
                visible: children.length > 0
                Layout.fillWidth: true
                spacing: 12
            }
            RowLayout {
                id: buttonRow
                visible: sheet.buttons.length > 0
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 4
                spacing: 8
                // Made from the leftmost, so that Tab walks them in the order they are seen.
                Repeater {
                    id: buttonRepeater
                    model: sheet.buttons.length
                    delegate: PushButton {
                        required property int index
                        readonly property int button: sheet.buttons.length - 1 - index
                        objectName: sheet.buttonName + button
                        text: sheet.buttons[button]
                        tinted: button === sheet.defaultButton
                        tint: sheet.destructive ? Theme.bad : Theme.accent
                        onClicked: sheet.choose(button)
                    }
                }
            }
        }
    }
}
