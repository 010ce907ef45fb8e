#pragma once
// The analysis views' lists and routes for QML (singleton `StorageAnalysis`): each call rebuilds
// its rows from the scanner's statistics; the views only draw them. Clicks come back here and go
// to the browser through AnalysisRoutes. The scanner's root is passed along only so that a
// binding follows each new scan.
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Storage/FileTree.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageScanner.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The rows themselves, from any statistics (the benchmark builds its own).
namespace AnalysisRows {
QVariantList categories(const ScanStats& stats);
QVariantList typeBars(const ScanStats& stats);
QVariantList bucketBars(const QString& which, const ScanStats& stats);
QVariantList bucketRows(const QString& which, const ScanStats& stats);
QVariantMap timeline(const ScanStats& stats, const QDateTime& now);
} // namespace AnalysisRows

class StorageAnalysis : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // {title, category, symbol, color, countText, sizeText, help, label, value} by rank; the
    // donut reads label, value and color of the same rows.
    Q_INVOKABLE QVariantList categories(StorageScanner* scanner, const QVariant& root = {}) const;
    Q_INVOKABLE QString totalText(StorageScanner* scanner, const QVariant& root = {}) const;
    Q_INVOKABLE void searchCategory(const QString& title, StorageScanner* scanner,
                                    StorageBrowser* browser) const;
    // The top 25 extensions as bars {label, value, detail, color, key}.
    Q_INVOKABLE QVariantList typeBars(StorageScanner* scanner, const QVariant& root = {}) const;
    Q_INVOKABLE int extensionCount(StorageScanner* scanner, const QVariant& root = {}) const;
    Q_INVOKABLE void searchType(int rank, StorageScanner* scanner, StorageBrowser* browser) const;
    // "age", "accessed" or "size": the bars {label, value, detail, color} and rows
    // {label, text, help} of that histogram.
    Q_INVOKABLE QVariantList bucketBars(const QString& which, StorageScanner* scanner,
                                        const QVariant& root = {}) const;
    Q_INVOKABLE QVariantList bucketRows(const QString& which, StorageScanner* scanner,
                                        const QVariant& root = {}) const;
    Q_INVOKABLE void searchBucket(const QString& which, int index, StorageScanner* scanner,
                                  StorageBrowser* browser) const;
    Q_INVOKABLE void searchForgotten(StorageScanner* scanner, StorageBrowser* browser) const;
    // {size, count} texts of the first not-opened card; whether last use is known.
    Q_INVOKABLE QVariantMap forgotten(StorageScanner* scanner, const QVariant& root = {}) const;
    // {bars, dates, keys, explanation} of the last 36 months.
    Q_INVOKABLE QVariantMap timeline(StorageScanner* scanner, const QVariant& root = {}) const;
    Q_INVOKABLE void searchMonth(double monthStart, StorageScanner* scanner, StorageBrowser* browser) const;
    // {barUsed, legendUsed, purgeable, level, header, used, purgeableText, free, path} of a volume.
    Q_INVOKABLE QVariantMap drive(const QVariant& volume) const;
    Q_INVOKABLE void browseFolder(const QString& path, StorageBrowser* browser) const;

    Q_INVOKABLE QString fileListEmpty(const QString& title) const;
    // A row of a file list opens the whole list as results with the row marked; a folder opens as itself.
    Q_INVOKABLE void openFile(const FileNode& node, QObject* rows, const QString& title,
                              StorageScanner* scanner, StorageBrowser* browser) const;

    // Duplicates.
    // The finder's sets as a list QML can count and index.
    Q_INVOKABLE QVariantList groups(DuplicateFinder* finder, const QVariant& groups = {}) const;
    Q_INVOKABLE void findDuplicates(DuplicateFinder* finder, StorageScanner* scanner) const;
    // The automatic start: once per showing, when the start-up key asks for it.
    Q_INVOKABLE void autoStart(DuplicateFinder* finder, StorageScanner* scanner) const;
    Q_INVOKABLE QString duplicateSummary(DuplicateFinder* finder, const QVariant& groups = {}) const;
    Q_INVOKABLE QString duplicateIdle(DuplicateFinder* finder, StorageScanner* scanner,
                                      double progress = 0) const;
    Q_INVOKABLE QString copiesLine(const QVariant& group) const;
    Q_INVOKABLE QString fileName(const QString& path) const;
    Q_INVOKABLE void showDuplicates(const QVariant& group, const QString& path, StorageScanner* scanner,
                                    StorageBrowser* browser) const;
    // Asks, moves the one copy to the Trash and drops it from the sets; copies gone meanwhile
    // leave first, and a copy that is no longer the set's, or the last one, is not touched.
    Q_INVOKABLE void trashCopy(DuplicateFinder* finder, const QVariant& group, const QString& path) const;
};
