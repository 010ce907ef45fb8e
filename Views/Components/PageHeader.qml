import QtQuick
import QtQuick.Layouts
import Rurodida

// The header most screens open with: a ScreenHeader of the same three inputs. It always starts
// folded; only the information button unfolds it.
Item {
    id: root
    property string title
    property string subtitle
    property var explainer: undefined

    implicitWidth: header.implicitWidth
    implicitHeight: header.implicitHeight
    Layout.fillWidth: true

    ScreenHeader {
        id: header
        width: root.width
        title: root.title
        subtitle: root.subtitle
        explainer: root.explainer
    }
}
