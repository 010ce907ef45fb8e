#pragma once
// The preview window's one feeder: the files to show, the one shown, and what it is drawn as
// (a picture, the start of a text, or a card of its facts). The window itself is QML.
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

class QuickLook : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList paths READ paths NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool panelReady READ panelReady NOTIFY changed)
    Q_PROPERTY(QString path READ currentPath NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool textCut READ textCut NOTIFY changed)
    Q_PROPERTY(QString unreadable READ unreadable NOTIFY changed)
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString iconName READ iconName NOTIFY changed)
public:
    static QuickLook& shared();

    // What a file is drawn as: "image", "text" (with the text and whether it was cut) or "facts",
    // and, when its contents could not be read at all, the sentence saying why.
    struct Preview {
        QString mode;
        QString text;
        bool cut = false;
        QString unreadable{};
    };
    static Preview preview(const QString& path);
    static constexpr qint64 kTextLimit = 256 * 1024;
    static QVariantMap factsOf(const QString& path);

    // Puts the window up at `start` (clamped); false and nothing shown for no paths or no window.
    Q_INVOKABLE bool show(const QStringList& paths, int start = 0);
    Q_INVOKABLE void step(int delta);
    Q_INVOKABLE void close();
    // The picture could not be read: the card takes its place.
    Q_INVOKABLE void imageFailed();
    // The window registers itself while it exists.
    Q_INVOKABLE void setWindowPresent(bool present);

    QStringList paths() const { return m_paths; }
    int index() const { return m_index; }
    bool isOpen() const { return m_open; }
    bool panelReady() const { return m_ready; }
    QString currentPath() const { return m_paths.value(m_index); }
    QString mode() const { return m_preview.mode; }
    QString text() const { return m_preview.text; }
    bool textCut() const { return m_preview.cut; }
    QString unreadable() const { return m_preview.unreadable; }
    QVariantMap facts() const { return m_facts; }
    QString name() const { return m_facts.value("name").toString(); }
    QString iconName() const { return m_facts.value("icon").toString(); }

signals:
    void changed();

private:
    void load();
    QStringList m_paths;
    int m_index = 0;
    bool m_open = false;
    bool m_ready = false;
    int m_windows = 0;
    Preview m_preview;
    QVariantMap m_facts;
    quint64 m_loads = 0; // the latest load; a slower preview of an earlier one is dropped
};

// QML reaches the one instance as the singleton `QuickLook`.
struct QuickLookSingleton {
    Q_GADGET
    QML_FOREIGN(QuickLook)
    QML_NAMED_ELEMENT(QuickLook)
    QML_SINGLETON
public:
    static QuickLook* create(QQmlEngine*, QJSEngine*);
};
