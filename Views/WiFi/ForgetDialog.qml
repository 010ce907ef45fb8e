import QtQuick
import Rurodida

// Asks before a saved network is forgotten; nothing is removed until "Forget network".
Sheet {
    id: dialog
    required property WiFiPage page
    objectName: "forgetDialog"
    shown: dialog.page.removeTarget.ssid !== undefined
    title: dialog.page.removeTarget.title ?? ""
    message: "This computer will stop joining this network by itself and will forget its password. The system may ask for your password before anything is removed, and you can always join again by typing the password."
    buttons: ["Forget network", "Cancel"]
    destructive: true
    onChosen: index => index === 0 ? dialog.page.confirmForget() : dialog.page.cancelForget()
}
