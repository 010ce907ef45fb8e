#pragma once
// The five lists the Processes page shows (Apps, All processes, Tree, GPU, Recently ended), each a
// model that follows the samples by identity, and the texts each of their rows hands the view.
#include "Core/Processes/GPUAppRows.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessColumns.h"
#include "Core/Processes/ProcessDerivation.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <memory>

// The fields every list and the inspector show alike.
namespace ProcessRowFields {
QString iconSource(const std::optional<QString>& path);
QVariantMap kind(ProcessKind kind);
void merge(QVariantMap& into, const QVariantMap& from);
} // namespace ProcessRowFields

class ProcessLists {
public:
    // energyInWatts: whether the energy figures read watts at the moment they are shown.
    explicit ProcessLists(std::function<bool()> energyInWatts);
    ~ProcessLists();

    // The Apps rows' cells follow the chosen columns and the energy unit: a change redraws them.
    void followCells(const ProcessColumns::Set& columns, bool watts);
    // The moment the All processes rows' start ages count to, one for every row: each row whose
    // age reads differently at `now` is redrawn, the sleeping ones whose records stand still too.
    void stampRows(const QDateTime& now);
    // The Apps rows follow these groups; rows of one name (one display server per display) each
    // say what tells them apart, and say it again when a name stops or starts being shared.
    void updateApps(const QList<AppGroup>& groups);

    std::unique_ptr<KeyedList<AppGroup, QString>> apps;
    std::unique_ptr<KeyedList<ProcessRow, qint32>> rows;
    std::unique_ptr<KeyedList<TreeRow, qint32>> tree;
    std::unique_ptr<KeyedList<GPUAppRow, QString>> gpu;
    std::unique_ptr<KeyedList<EndedProcess, QString>> ended;

private:
    ProcessColumns::Set m_cellColumns; // the columns the Apps rows' cells were built for
    bool m_cellWatts = false;
    QDateTime m_rowsNow;
    QSet<QString> m_sharedNames; // the names of more than one Apps row
};
