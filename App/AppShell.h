#pragma once
// The shell's face in QML (singleton `AppShell`): the sidebar's entries with their badges, the
// folded groups, the routing from a section to its screen, and the way
// back from popovers to the main window.
#include "Core/Navigation/SidebarModel.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppNavigation;
class QQmlEngine;
class QJSEngine;

class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SidebarModel* sidebar READ sidebar CONSTANT)
    // `sidebar.collapsed`, the default set when nothing is stored.
    Q_PROPERTY(QString collapsed READ collapsed WRITE setCollapsed NOTIFY collapsedChanged)
    // Read again whenever the sidebar is rebuilt, which a change of accent does.
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)
public:
    explicit AppShell(AppNavigation& nav, QObject* parent = nullptr);
    // The bridge over the shared navigation.
    static AppShell& shared();
    static AppShell* create(QQmlEngine*, QJSEngine*);

    SidebarModel* sidebar() { return &m_sidebar; }
    QString collapsed() const;
    void setCollapsed(const QString& raw);
    QColor accent() const;

    // The section's own screen when it is built into the application, else the placeholder.
    Q_INVOKABLE QUrl screenUrl(const QString& name) const;
    Q_INVOKABLE bool hasScreen(const QString& name) const;
    Q_INVOKABLE QString title(const QString& name) const;
    Q_INVOKABLE QString symbol(const QString& name) const;
    Q_INVOKABLE void toggleGroup(const QString& group);
    Q_INVOKABLE void expandGroupOf(const QString& name);
    // A popover's way into the main window; an empty name keeps the current section.
    Q_INVOKABLE void openMain(const QString& name);

    // The monitor or keep-awake published: the badges are built again.
    void liveStateChanged();

signals:
    void collapsedChanged();
    void accentChanged();
    void openMainRequested(const QString& name);

private:
    AppNavigation& m_nav;
    SidebarModel m_sidebar;
};
