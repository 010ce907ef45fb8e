#pragma once
// The one system-wide shortcut that opens the menu-bar popover from anywhere: a key grab on the
// X11 root window through a connection of its own. Without X11 nothing is registered.
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

class HotKey : public QObject {
    Q_OBJECT
public:
    static HotKey& shared();
    // A registrar on another X display (tests run their own server).
    explicit HotKey(const QString& display, QObject* parent = nullptr);
    ~HotKey() override;

    // Registers the shortcut stored in the settings, or the default one.
    void registerSaved();
    void registerKey(quint32 keyCode, quint32 modifiers);
    void unregister();
    bool isRegistered() const { return m_keycode != 0; }
    bool hasDisplay() const { return m_conn != nullptr; }

    // Run on the main thread after a press; nothing when unset.
    std::function<void()> action;

    static QString displayString();

    // Exposed for tests: one event from the X connection.
    void handleEvent(const void* xcbEvent);

private:
    void connectDisplay(const QString& display);
    void readEvents();
    quint8 keycodeFor(quint32 keysym) const;
    void grab(bool on);

    xcb_connection_t* m_conn = nullptr;
    quint32 m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    quint8 m_keycode = 0;
    quint16 m_mods = 0;
};
