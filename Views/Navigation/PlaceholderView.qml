import QtQuick
import Rurodida

// The screen of a section whose own screen is not part of this build: its header and nothing else.
Item {
    id: root
    property string section

    PageHeader {
        x: 24
        y: 22
        width: root.width - 48
        title: AppShell.title(root.section)
    }
}
