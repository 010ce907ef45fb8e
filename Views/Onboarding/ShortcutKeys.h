#pragma once
// Recording a new global shortcut from the next key press (singleton `ShortcutKeys`), and
// putting the stored one in force. The grab itself belongs to the application, which hands in
// its three calls; without them (tests of the screen alone) nothing is grabbed.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

class ShortcutKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(bool available READ available CONSTANT)
public:
    static ShortcutKeys* create(QQmlEngine*, QJSEngine*);
    static ShortcutKeys& shared();

    struct Grab {
        std::function<void()> registerSaved;
        std::function<void()> unregister;
        std::function<bool()> hasDisplay;
    };
    static void setGrab(Grab grab);

    bool recording() const { return m_recording; }
    bool available() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // One key press while recording; true when it was taken (every press is, while recording).
    Q_INVOKABLE bool press(int qtKey, int qtModifiers, const QString& text);
    // The switch and the stored keys in force: registered unless `hotkey.enabled` is false.
    Q_INVOKABLE void applySaved();

signals:
    void recordingChanged();

private:
    explicit ShortcutKeys(QObject* parent = nullptr);
    bool m_recording = false;
};
