pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// File Tools: five local tools, one for each kind of file. Nothing leaves the computer; what a
// tool makes goes beside its input (or into the folder chosen) under a name that replaces nothing.
ScrollPage {
    id: page

    // The open tool's key; empty shows the grid.
    property string active: ""
    property var inputs: []
    property string format: "png"
    readonly property var toolList: [
        {key: "convert", symbol: "photo", name: "Convert Images",
         detail: "Save images as PNG, JPEG or WebP, optionally scaled down."},
        {key: "imagesPdf", symbol: "doc.richtext", name: "Images to PDF",
         detail: "One page for each image, in the order chosen."},
        {key: "documentPdf", symbol: "doc.text", name: "Document to PDF",
         detail: "Plain text, Markdown or HTML as a printable PDF."},
        {key: "archive", symbol: "archivebox", name: "Archive",
         detail: "Compress files and folders into a zip, or extract a zip or tar."},
        {key: "qr", symbol: "qrcode", name: "QR Code",
         detail: "Make a QR code from text, or read the text of one."}
    ]
    readonly property var current: page.toolList.find(t => t.key === page.active) ?? null

    // Opened or left by the keyboard, the keys go with it: onto the way back from a tool, and
    // back onto the card of the tool left.
    function open(key: string) {
        const left = page.active
        const byKeys = page.Window.activeFocusItem !== null
                       && (page.Window.activeFocusItem.objectName === "toolCard_" + key
                           || page.Window.activeFocusItem === allTools)
        page.inputs = []
        actions.clear()
        page.active = key
        if (!byKeys)
            return
        if (key !== "")
            allTools.forceActiveFocus()
        else
            cards.itemAt(page.toolList.findIndex(t => t.key === left))?.forceActiveFocus()
    }
    function pick(kind: string, many: bool) {
        actions.chooseFiles(kind, many, chosen => {
            if (chosen.length > 0) page.inputs = chosen
        })
    }

    FileToolActions {
        id: actions
    }

    PageHeader {
        visible: page.active === ""
        title: "File Tools"
        subtitle: "Local tools for images, PDFs, documents, archives and QR codes"
    }

    GridLayout {
        objectName: "toolGrid"
        visible: page.active === ""
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((page.width - 48) / 260))
        columnSpacing: 14
        rowSpacing: 14
        Repeater {
            id: cards
            model: page.toolList
            FileToolCard {
                required property var modelData
                key: modelData.key
                symbol: modelData.symbol
                name: modelData.name
                detail: modelData.detail
                onOpened: k => page.open(k)
            }
        }
    }

    RowLayout {
        visible: page.active !== ""
        Layout.fillWidth: true
        spacing: 12
        PushButton {
            id: allTools
            objectName: "allToolsButton"
            symbol: "chevron.left"
            text: "All Tools"
            onClicked: page.open("")
        }
        Symbol {
            name: page.current ? page.current.symbol : ""
            size: 18
            color: Theme.accent
        }
        PlainText {
            objectName: "toolTitle"
            Layout.fillWidth: true
            text: page.current ? page.current.name : ""
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }

    Card {
        objectName: "toolPage"
        visible: page.active !== ""
        Layout.fillHeight: false
        title: page.current ? page.current.detail : ""

        // The files chosen for the tools that take them.
        RowLayout {
            visible: page.active !== "qr"
            Layout.fillWidth: true
            spacing: 10
            PushButton {
                objectName: "chooseInputButton"
                symbol: "folder"
                text: page.active === "documentPdf" ? "Choose Document\u2026"
                    : page.active === "archive" ? "Choose Files\u2026" : "Choose Images\u2026"
                onClicked: page.pick(page.active === "documentPdf" ? "documents"
                                     : page.active === "archive" ? "any" : "images", page.active !== "documentPdf")
            }
            PushButton {
                visible: page.active === "archive"
                symbol: "folder"
                text: "Choose Folder\u2026"
                onClicked: {
                    actions.chooseFolder(chosen => {
                        if (chosen.length > 0) page.inputs = page.inputs.concat(chosen)
                    })
                }
            }
            PlainText {
                objectName: "inputsText"
                Layout.fillWidth: true
                text: page.inputs.length === 0 ? "Nothing chosen"
                    : page.inputs.length === 1 ? FileNames.displayPath(page.inputs[0]) : page.inputs.length + " items chosen"
                color: Theme.secondaryLabel
                elide: Text.ElideMiddle
            }
        }

        RowLayout {
            visible: page.active === "convert"
            spacing: 10
            PlainText { text: "Format" }
            Segmented {
                objectName: "formatPicker"
                options: actions.formatOptions
                current: page.format
                onChosen: v => page.format = v
            }
            PlainText { text: "Longest side"; Layout.leftMargin: 12 }
            TextBox {
                id: longest
                objectName: "longestSide"
                Layout.preferredWidth: 90
                placeholderText: "unchanged"
                validator: IntValidator { bottom: 1; top: 20000 }
            }
            PlainText { text: "pixels"; color: Theme.secondaryLabel }
        }

        ColumnLayout {
            visible: page.active === "qr"
            Layout.fillWidth: true
            spacing: 8
            PlainText { text: "Make"; font.weight: Font.DemiBold }
            TextArea {
                id: qrInput
                objectName: "qrInput"
                Layout.fillWidth: true
                Layout.preferredHeight: 70
                placeholderText: "Text or a link for the code"
                wrapMode: TextEdit.Wrap
                FocusRing {
                    control: qrInput
                    controlRadius: 4
                }
            }
            PushButton {
                objectName: "qrMakeButton"
                text: "Make"
                symbol: "qrcode"
                enabled: qrInput.text.length > 0
                onClicked: actions.makeQR(qrInput.text)
            }
            PlainText { text: "Read"; font.weight: Font.DemiBold; Layout.topMargin: 8 }
            PushButton {
                objectName: "qrReadButton"
                text: "Choose Image\u2026"
                symbol: "photo"
                onClicked: {
                    actions.chooseFiles("images", false, chosen => {
                        if (chosen.length > 0) actions.readQR(chosen[0])
                    })
                }
            }
            RowLayout {
                visible: actions.qrText !== ""
                Layout.fillWidth: true
                spacing: 10
                // Shown as text only: whatever a code holds is never opened or run.
                TextEdit {
                    objectName: "qrText"
                    Layout.fillWidth: true
                    text: actions.qrText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: Theme.label
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                PushButton {
                    text: "Copy"
                    symbol: "doc.on.doc"
                    onClicked: actions.copyText(actions.qrText)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PlainText {
                text: actions.outFolder === "" ? "Saved beside the input" : "Saved in " + FileNames.displayPath(actions.outFolder)
                color: Theme.secondaryLabel
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            PushButton {
                text: "Choose Folder\u2026"
                onClicked: actions.chooseOutFolder()
            }
            PushButton {
                objectName: "runButton"
                visible: page.active !== "qr" && page.active !== "archive"
                text: page.active === "convert" ? "Convert" : "Make PDF"
                tinted: true
                tint: Theme.accent
                enabled: page.inputs.length > 0
                onClicked: page.active === "convert" ? actions.convert(page.inputs, page.format, Number(longest.text || 0))
                         : page.active === "imagesPdf" ? actions.imagesToPdf(page.inputs)
                         : actions.documentToPdf(page.inputs[0])
            }
            PushButton {
                objectName: "compressButton"
                visible: page.active === "archive"
                text: "Compress"
                tinted: true
                tint: Theme.accent
                enabled: page.inputs.length > 0
                onClicked: actions.compress(page.inputs)
            }
            PushButton {
                objectName: "extractButton"
                visible: page.active === "archive"
                text: "Extract"
                enabled: page.inputs.length === 1
                onClicked: actions.extract(page.inputs[0])
            }
        }

        RowLayout {
            visible: actions.message !== ""
            Layout.fillWidth: true
            spacing: 10
            Symbol {
                name: actions.failed ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                color: actions.failed ? Theme.bad : Theme.good
            }
            PlainText {
                objectName: "toolMessage"
                Layout.fillWidth: true
                text: actions.message
                wrapMode: Text.Wrap
            }
            PushButton {
                visible: actions.output !== ""
                text: "Reveal in the file manager"
                onClicked: actions.showOutput()
            }
        }
    }
}
