pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// "Space Hogs": well-known places that pile up data, measured largest first as the sizes come
// in; a click browses the place. Nothing is deleted from here.
Scroller {
    id: page
    objectName: "spaceHogsView"
    required property StorageBrowser browser
    required property var hogs
    required property bool loading

    SpaceHogsMeasure {
        id: measure
        objectName: "hogsMeasure"
        hogs: page.hogs
        loading: page.loading
    }
    Component.onCompleted: measure.measure()

    AnalysisHeading {
        width: page.contentWidth2
        title: "Common space hogs"
        text: "Well-known places where the system and apps quietly pile up data. Click one to browse it inside Rurodida — nothing is deleted."
    }
    Repeater {
        model: measure.rows
        delegate: ClickCard {
            id: card
            required property var modelData
            width: page.contentWidth2
            help: "Browse " + card.modelData.path + " inside Rurodida"
            onClicked: StorageAnalysis.browseFolder(card.modelData.path, page.browser)
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Row {
                        spacing: 8
                        PlainText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.modelData.title
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                        Pill {
                            visible: card.modelData.safeToClean
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Safe to clean"
                            color: Theme.good
                        }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: card.modelData.detail
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                    ProgressBar {
                        id: bar
                        Layout.fillWidth: true
                        from: 0
                        to: 1
                        value: card.modelData.fraction
                        background: Rectangle {
                            implicitHeight: 6
                            radius: 3
                            color: Theme.alpha(Theme.primary, 0.08)
                        }
                        contentItem: Item {
                            implicitHeight: 6
                            Rectangle {
                                width: bar.visualPosition * parent.width
                                height: parent.height
                                radius: 3
                                color: Theme.disk
                            }
                        }
                    }
                }
                PlainText {
                    Layout.preferredWidth: 90
                    horizontalAlignment: Text.AlignRight
                    text: card.modelData.sizeText
                    font.pixelSize: 17
                    font.bold: true
                }
                BrowseLabel {}
            }
        }
    }
}
