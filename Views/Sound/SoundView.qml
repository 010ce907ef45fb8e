pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// The Sound section: where the sound goes and comes from, how loud, and a volume per app. Every
// value is read again each second and after every change, so outside changes show within a second.
Item {
    id: root
    // Bumped by the timer and by every change notice: the cards read the server again.
    property int revision: 0

    Component.onCompleted: {
        AudioDevices.start();
        AppVolumes.refresh();
    }

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: {
            root.revision++;
            AppVolumes.refresh();
        }
    }
    Connections {
        target: AudioDevices
        function onChanged() { root.revision++; }
        function onDefaultOutputChanged() { AppVolumes.outputChanged(); }
    }
    Connections {
        target: AppVolumes
        function onChanged() { root.revision++; }
    }

    ScrollPage {
        id: scroller
        anchors.fill: parent

        PageHeader {
            title: "Sound"
            subtitle: "Where your computer's sound goes, how loud it is, and which apps are playing"
        }
        DevicesCard {
            objectName: "outputCard"
            output: true
            revision: root.revision
        }
        DevicesCard {
            objectName: "inputCard"
            output: false
            revision: root.revision
        }
        Card {
            objectName: "appCard"
            title: "Volume per app"
            symbol: "slider.horizontal.3"
            tint: Theme.upload
            AppVolumeCard {
                revision: root.revision
            }
        }
    }
}
