pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One saved network's password while the reveal holds it: a waiting line while the system may
// be asking, then the password with copy, the countdown and an optional QR join code, or the
// failure with a retry. It forgets the password whenever it closes.
Sheet {
    id: sheet
    required property WiFiPage page
    readonly property PasswordReveal reveal: sheet.page.passwordReveal
    readonly property var network: sheet.page.revealTarget
    property bool revealed: false
    property bool copied: false
    property bool showQR: false
    property string qrPayload

    objectName: "passwordSheet"
    shown: sheet.network.ssid !== undefined
    minimumWidth: 470
    maximumWidth: 470
    // Escape is the close button.
    onCancelled: sheet.close()
    // Return too: the close button is the sheet's one default.
    onAccepted: sheet.close()
    onShownChanged: {
        if (sheet.shown) {
            sheet.revealed = false
            sheet.copied = false
            sheet.showQR = false
            sheet.qrPayload = ""
        } else {
            sheet.reveal.hide()
        }
    }
    function close() {
        sheet.reveal.hide()
        sheet.page.closeReveal()
    }
    // The page going away takes the sheet with it: the password goes too.
    Component.onDestruction: sheet.reveal.hide()

    Connections {
        target: sheet.reveal
        function onPhaseChanged() {
            if (sheet.reveal.phase === PasswordReveal.None) { if (sheet.shown) sheet.close() }
            else if (sheet.reveal.phase === PasswordReveal.Shown && sheet.reveal.wantsQR && !sheet.showQR)
                sheet.toggleQR()
        }
    }
    Timer {
        id: copiedReset
        interval: 2000
        onTriggered: sheet.copied = false
    }

    function copy() {
        SecretClipboard.copyText(sheet.reveal.password)
        sheet.copied = true
        // A second click does not move the reset: it comes 2 s after the first.
        if (!copiedReset.running) copiedReset.start()
    }
    function toggleQR() {
        if (sheet.showQR) {
            sheet.showQR = false
            sheet.qrPayload = ""
            return
        }
        sheet.qrPayload = sheet.reveal.joinCode(sheet.network.security ?? "", sheet.network.hidden === true)
        sheet.showQR = true
    }

    ColumnLayout {
        spacing: 14
        Layout.fillWidth: true

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Symbol {
                name: "key.horizontal.fill"
                size: 14
                color: Theme.accent
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Layout.minimumWidth: 8
                PlainText {
                    text: "Saved Wi-Fi password"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                PlainText {
                    text: sheet.network.ssid ?? ""
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            TipButton {
                objectName: "closeSheet"
                bordered: false
                tinted: true
                tint: Theme.secondaryLabel
                symbol: "xmark.circle.fill"
                fontSize: 15
                tip: "Close and forget the password"
                onClicked: sheet.close()
            }
        }

        RowLayout {
            objectName: "waitingRow"
            visible: sheet.reveal.phase === PasswordReveal.Waiting
            spacing: 10
            Layout.fillWidth: true
            BusyIndicator {
                running: parent.visible
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
            }
            PlainText {
                text: "Waiting for the system… it may ask you to approve first, and the password appears here."
                font.pixelSize: 13
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            objectName: "shownBlock"
            visible: sheet.reveal.phase === PasswordReveal.Shown
            spacing: 12
            Layout.fillWidth: true

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Rectangle {
                    implicitHeight: field.implicitHeight + 16
                    radius: 8
                    color: Theme.alpha(Theme.primary, 0.06)
                    border.width: 1
                    border.color: Theme.alpha(Theme.primary, 0.1)
                    Layout.fillWidth: true
                    TextInput {
                        id: field
                        objectName: "passwordField"
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        verticalAlignment: TextInput.AlignVCenter
                        readOnly: true
                        selectByMouse: true
                        clip: true
                        font.family: "monospace"
                        font.pixelSize: 14
                        color: Theme.label
                        selectionColor: Theme.alpha(Theme.accent, 0.35)
                        text: sheet.revealed ? sheet.reveal.password
                                             : "•".repeat(Math.min(28, Math.max(8, sheet.reveal.password.length)))
                    }
                    HoverHandler { id: fieldHover }
                    HelpTip {
                        visible: fieldHover.hovered
                        text: sheet.revealed ? "Click the eye to hide it again" : "Click the eye to reveal it"
                    }
                }
                TipButton {
                    objectName: "eyeButton"
                    symbol: sheet.revealed ? "eye.slash" : "eye"
                    tip: sheet.revealed ? "Hide the password" : "Show the password"
                    onClicked: sheet.revealed = !sheet.revealed
                }
                TipButton {
                    objectName: "copyButton"
                    text: sheet.copied ? "Copied" : "Copy"
                    tip: "Copy to the clipboard — it is cleared again after 30 seconds."
                    onClicked: sheet.copy()
                }
            }

            RowLayout {
                spacing: 10
                ProgressBar {
                    from: 0
                    to: 30
                    value: sheet.reveal.secondsLeft
                    Layout.preferredWidth: 110
                }
                PlainText {
                    objectName: "countdown"
                    text: "Closes and forgets this password in " + sheet.reveal.secondsLeft + " s."
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
            }

            Rectangle {
                implicitHeight: 1
                color: Theme.alpha(Theme.primary, 0.06)
                Layout.fillWidth: true
            }

            PushButton {
                objectName: "qrToggle"
                text: "Share as QR code"
                symbol: "qrcode"
                onClicked: sheet.toggleQR()
            }

            RowLayout {
                objectName: "qrBlock"
                visible: sheet.showQR
                spacing: 16
                Layout.fillWidth: true
                Item {
                    visible: qr.valid
                    implicitWidth: 168
                    implicitHeight: 168
                    Layout.alignment: Qt.AlignTop
                    QRCodeItem {
                        id: qr
                        objectName: "qrImage"
                        anchors.fill: parent
                        payload: sheet.qrPayload
                        radius: 6
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.alpha(Theme.primary, 0.12)
                    }
                }
                PlainText {
                    visible: !qr.valid
                    text: "The QR code couldn't be generated on this computer."
                    font.pixelSize: 12
                    color: Theme.warn
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    spacing: 8
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    PlainText {
                        text: "Point your phone's camera at this code to join “" + (sheet.network.ssid ?? "")
                              + "” without typing anything."
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    TipButton {
                        objectName: "copyImage"
                        visible: qr.valid
                        text: "Copy image"
                        symbol: "doc.on.doc"
                        tip: "Copy to the clipboard — it is cleared again after 30 seconds."
                        onClicked: SecretClipboard.copyQR(sheet.qrPayload)
                    }
                    PlainText {
                        text: "This code contains the password, so anyone who can see it can join your network — don't post it anywhere."
                        font.pixelSize: 11
                        color: Theme.warn
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }

            PlainText {
                text: "The system keeps this password with its network settings and checks that you may see it before Rurodida can read it. Rurodida never saves, logs or sends it anywhere, and no other password is ever read."
                font.pixelSize: 11
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            objectName: "failedBlock"
            visible: sheet.reveal.phase === PasswordReveal.Failed
            spacing: 12
            Layout.fillWidth: true
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Symbol {
                    name: "exclamationmark.triangle"
                    color: Theme.warn
                    Layout.alignment: Qt.AlignTop
                }
                PlainText {
                    objectName: "failureText"
                    text: sheet.reveal.message
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: 10
                PushButton {
                    objectName: "tryAgain"
                    text: "Try again"
                    onClicked: sheet.page.reveal(sheet.network.ssid ?? "", false)
                }
                PlainText {
                    text: "The system may ask for permission again."
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
            }
        }
    }
}
