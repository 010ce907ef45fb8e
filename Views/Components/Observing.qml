import QtQml

// Runs `retain` when the owning view appears and `release` when it goes away, so a sampler
// runs only while somebody shows its data.
QtObject {
    property var retain
    property var release
    Component.onCompleted: if (retain) retain()
    Component.onDestruction: if (release) release()
}
