#include "Core/Storage/StorageBrowser.h"

#include <QDir>

StorageBrowser::StorageBrowser(QObject* parent) : QObject(parent) {}

BrowserLocation StorageBrowser::home() {
    BrowserLocation l;
    l.root = QUrl::fromLocalFile(QDir::homePath());
    return l;
}

void StorageBrowser::setActive(bool active) {
    m_active = active;
    emit isActiveChanged();
}

void StorageBrowser::setOriginLabel(const QString& label) {
    m_originLabel = label;
    emit originLabelChanged();
}

void StorageBrowser::show(const BrowserLocation& location, const QString& title) {
    m_history.append(location);
    emit locationChanged();
    if (!title.isEmpty()) setOriginLabel(title);
    setActive(true);
}

void StorageBrowser::showFolder(const QUrl& folder, const QString& title) {
    BrowserLocation l;
    l.root = folder;
    show(l, title);
}

bool StorageBrowser::applyDebugFlags() {
    return false;
}
