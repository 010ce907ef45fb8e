#pragma once
// The shell's face in QML (singleton `Shell`): the sidebar's rows and badges, the folded groups,
// the routing from a section to its screen, and the way back from popovers to the main window.
#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppNavigation;
class QQmlEngine;
class QJSEngine;

class ShellBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    // Bumped when the hidden sections, the custom order or the accent change.
    Q_PROPERTY(int sidebarVersion READ sidebarVersion NOTIFY sidebarVersionChanged)
    // `sidebar.collapsed`, the default set when nothing is stored.
    Q_PROPERTY(QString collapsed READ collapsed WRITE setCollapsed NOTIFY collapsedChanged)
    // Bumped after the monitor or keep-awake published, so badges are rebuilt.
    Q_PROPERTY(int liveRevision READ liveRevision NOTIFY liveRevisionChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY sidebarVersionChanged)
public:
    explicit ShellBridge(AppNavigation& nav, QObject* parent = nullptr);
    // The bridge over the shared navigation.
    static ShellBridge& shared();
    static ShellBridge* create(QQmlEngine*, QJSEngine*);

    int sidebarVersion() const { return m_sidebarVersion; }
    QString collapsed() const;
    void setCollapsed(const QString& raw);
    int liveRevision() const { return m_liveRevision; }
    QColor accent() const;

    // Group headers and rows of the visible groups, rows left out under folded headers:
    // {kind: "header", title, collapsed} and {kind: "row", name, title, symbol, group}.
    Q_INVOKABLE QVariantList sidebarRows(int version, const QString& collapsed) const;
    // {text, symbol, color}; color is empty for the row's own style.
    Q_INVOKABLE QVariantMap badge(const QString& name, int revision) const;
    // The section's own screen when it is built into the application, else the placeholder.
    Q_INVOKABLE QUrl screenUrl(const QString& name) const;
    Q_INVOKABLE bool hasScreen(const QString& name) const;
    Q_INVOKABLE QString title(const QString& name) const;
    Q_INVOKABLE QString symbol(const QString& name) const;
    Q_INVOKABLE void toggleGroup(const QString& group);
    Q_INVOKABLE void expandGroupOf(const QString& name);
    // A popover's way into the main window; an empty name keeps the current section.
    Q_INVOKABLE void openMain(const QString& name);

    void liveStateChanged();

signals:
    void sidebarVersionChanged();
    void collapsedChanged();
    void liveRevisionChanged();
    void openMainRequested(const QString& name);

private:
    void settingChanged(const QString& key);

    AppNavigation& m_nav;
    int m_sidebarVersion = 0;
    QString m_sidebarKey;
    int m_liveRevision = 0;
};
