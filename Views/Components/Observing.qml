import QtQml

// Runs `retain` when the owning view appears and `release` when it goes away, so a sampler
// runs only while somebody shows its data.
QtObject {
    // Functions handed in by the screen, called without a receiver of their own.
    property var retain
    property var release
    Component.onCompleted: if (retain) retain.call(null)
    Component.onDestruction: if (release) release.call(null)
}
