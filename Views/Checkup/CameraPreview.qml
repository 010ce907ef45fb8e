import QtQuick
import QtMultimedia

// The camera's live picture: the capture session's frames filling the frame, their edges cropped
// as needed.
Rectangle {
    id: preview
    required property QtObject session
    implicitWidth: 320
    implicitHeight: 200
    radius: 10
    color: "black"
    clip: true

    VideoOutput {
        id: output
        objectName: "cameraPicture"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }
    Component.onCompleted: preview.session.videoOutput = output
}
