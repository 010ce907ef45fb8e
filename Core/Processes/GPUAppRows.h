#pragma once
// The GPU tab's rows: the GPU sampler's client records folded into one row per app, then the
// tab's search, idle rule and fixed order, and the texts of a row's cells.
#include "Core/Processes/ProcessTypes.h"

#include <QMap>
#include <QSet>
#include <optional>

struct GPUClient;

struct GPUAppRow {
    QString id; // always the name
    QString name;
    std::optional<QString> iconPath;
    QSet<QString> gpus;
    QSet<QString> apis;
    int processCount = 0;
    std::optional<double> share;
    double cpu = 0;
    QSet<QString> busy;
    bool operator==(const GPUAppRow&) const = default;
};

namespace GPUAppRows {
// One row per app group name (or process name outside every group), in no defined order.
QList<GPUAppRow> build(const QList<GPUClient>& clients, const QList<AppGroup>& groups,
                       const QMap<QString, double>& percent);
// Search (trimmed of spaces and tabs), the idle rule, then share, CPU and name order.
QList<GPUAppRow> shown(QList<GPUAppRow> rows, const QString& search, bool showIdle, bool percentEmpty);

QString usingNow(const GPUAppRow& row);  // busy GPUs joined by " + ", or "Idle"
QString apis(const GPUAppRow& row);      // joined by ", "
QString shareText(const GPUAppRow& row); // "—", "5.0%", "10%"
bool shareWarns(const GPUAppRow& row);
} // namespace GPUAppRows
