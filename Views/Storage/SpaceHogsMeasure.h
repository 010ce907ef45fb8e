#pragma once
// The space-hogs view's places and their measuring passes: each pass measures the places one
// after the other on the pool and posts every size to the main thread as it comes; a pass whose
// view has gone stops at its next place.
#include "Core/Storage/SpaceHogs.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <atomic>

#include <functional>
#include <memory>

class SpaceHogsMeasure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // SpaceHog values, in display order.
    Q_PROPERTY(QVariantList hogs READ hogs WRITE setHogs NOTIFY hogsChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY hogsChanged)
    // {title, detail, path, sizeText, fraction, safeToClean}
    Q_PROPERTY(QVariantList rows READ rows NOTIFY hogsChanged)
public:
    using Measure = std::function<qint64(const QString&)>;
    explicit SpaceHogsMeasure(QObject* parent = nullptr);
    ~SpaceHogsMeasure() override;

    QVariantList hogs() const;
    void setHogs(const QVariantList& hogs);
    bool loading() const { return m_loading; }
    void setLoading(bool l);
    QVariantList rows() const;
    const QList<SpaceHog>& places() const { return m_hogs; }
    Q_INVOKABLE void measure();

    // How every pass measures a place from now on; placeSize when unset.
    static void setMeasure(Measure m);
    // A place's size: the whole folder, as the disk holds it. Rows may overlap (the app caches
    // hold the package caches another row names).
    static qint64 placeSize(const QString& path);

signals:
    void hogsChanged();

private:
    void take(const QString& path, qint64 size);
    QList<SpaceHog> m_hogs;
    bool m_loading = false;
    bool m_stale = false; // something moved while a pass was under way
    std::shared_ptr<std::atomic<bool>> m_alive;
};
