#pragma once
// The cleanup screen's state for QML: the last scan's categories with their ticks, the scan and
// the cleanup running off the main thread, and the freed line. Only this run's scan results can
// be cleaned: QML ticks items by path and never hands paths in.
#include "Core/Cleanup/CleanupScanner.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CleanupPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY categoriesChanged)
    Q_PROPERTY(double selectedTotal READ selectedTotal NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY categoriesChanged)
    // Empty before any cleanup and once a new scan starts.
    Q_PROPERTY(QString freedLine READ freedLine NOTIFY freedChanged)
    // The restore card reads its record again whenever this changes.
    Q_PROPERTY(int version READ version NOTIFY freedChanged)
public:
    explicit CleanupPageModel(QObject* parent = nullptr);
    // Tests hand in a fixture scanner and a confirmer; the screen gets this session's.
    // Asks with a message and a detail; `agreed` comes once, at once or when the user answers.
    using Confirm =
        std::function<void(const QString& message, const QString& detail, std::function<void(bool)> agreed)>;
    CleanupPageModel(CleanupScanner scanner, Confirm confirm, QObject* parent = nullptr);

    QVariantList categories() const;
    bool scanning() const { return m_scanning; }
    bool cleaning() const { return m_cleaning; }
    bool hasCategories() const { return !m_categories.isEmpty(); }
    double selectedTotal() const;
    QString selectedLine() const;
    QString freedLine() const { return m_freedLine; }
    int version() const { return m_version; }

    Q_INVOKABLE void scan();
    Q_INVOKABLE void setItemSelected(const QString& categoryId, const QString& path, bool on);
    Q_INVOKABLE void setCategorySelected(const QString& categoryId, bool on);
    // Confirms, then cleans the ticked items in the background.
    Q_INVOKABLE void clean();
    Q_INVOKABLE void reveal(const QString& path) const;

    const QList<CleanupCategory>& rawCategories() const { return m_categories; }

signals:
    void categoriesChanged();
    void scanningChanged();
    void cleaningChanged();
    void freedChanged();

private:
    void startClean(const QList<CleanupItem>& ticked);
    void finishClean(const QList<CleanupItem>& given, const CleanupScanner::CleanResult& r);
    // After anything went to the Trash, from this screen or another: the Trash row shows its size now.
    void remeasureTrash();
    CleanupScanner m_scanner;
    Confirm m_confirm;
    QList<CleanupCategory> m_categories;
    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_listed = false; // a scan has finished: there is a list to keep true
    QString m_freedLine;
    int m_version = 0;
};
