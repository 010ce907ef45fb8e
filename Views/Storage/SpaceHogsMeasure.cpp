/*
 * Keeps the list of places, measures them on a pool thread and turns them into display rows.
 * measure() takes a copy of the paths, and each size comes back through take() on the main thread,
 * so the list itself is not touched from the pool. Trash, restore and empty signals start a new
 * pass when they concern a listed place, or mark the running one stale so that another follows it.
 */
#include "SpaceHogsMeasure.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Storage/AnalysisLists.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/TrashPaths.h"

#include <QDir>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <utility>

namespace {
// One function for all instances, empty until setMeasure() is called; measure() falls back to
// placeSize() while it is empty.
SpaceHogsMeasure::Measure& measurer() {
    static SpaceHogsMeasure::Measure m;
    return m;
}
} // namespace

qint64 SpaceHogsMeasure::placeSize(const QString& path) {
    return SpaceHogs::size(path);
}

SpaceHogsMeasure::SpaceHogsMeasure(QObject* parent)
    : QObject(parent), m_alive(std::make_shared<std::atomic<bool>>(true)) {
    // A place that held what went to the Trash, came back from it or was deleted in place is
    // measured again: the Trash's own row grows and shrinks with it.
    const auto follow = [this](const QStringList& paths) {
        // Matches in both directions: for the place /a/b, both /a/b/c and /a touch it, while /a/bc
        // does not, because the slash is part of the prefix.
        const auto touches = [&](const QString& place) {
            return std::any_of(paths.begin(), paths.end(), [&](const QString& p) {
                return p == place || p.startsWith(place + '/') || place.startsWith(p + '/');
            });
        };
        // Dropping the last path part turns /x/Trash/files into /x/Trash. A row with that path is
        // affected by each such move, wherever the files came from.
        const QString trash = QDir::cleanPath(TrashPaths::homeTrashFiles()).section('/', 0, -2);
        if (std::none_of(m_hogs.begin(), m_hogs.end(),
                         [&](const SpaceHog& h) { return touches(h.path) || h.path == trash; }))
            return;
        // A pass under way may have measured that place already: another follows it.
        if (m_loading)
            m_stale = true;
        else
            measure();
    };
    StorageActions& actions = StorageActions::shared();
    connect(&actions, &StorageActions::trashed, this, follow);
    connect(&actions, &StorageActions::restored, this, follow);
    connect(&actions, &StorageActions::emptied, this, [follow](const QString& folder) { follow({folder}); });
}

SpaceHogsMeasure::~SpaceHogsMeasure() {
    // The pool task shares ownership of this flag, so it can still read it once the object is
    // gone. It looks between places, so a place being measured is finished first.
    m_alive->store(false);
}

void SpaceHogsMeasure::setMeasure(Measure m) {
    measurer() = std::move(m);
}

QVariantList SpaceHogsMeasure::hogs() const {
    QVariantList out;
    for (const SpaceHog& h : m_hogs)
        out.append(QVariant::fromValue(h));
    return out;
}

void SpaceHogsMeasure::setHogs(const QVariantList& hogs) {
    m_hogs.clear();
    for (const QVariant& v : hogs)
        if (v.canConvert<SpaceHog>()) m_hogs.append(v.value<SpaceHog>());
    emit hogsChanged();
}

void SpaceHogsMeasure::setLoading(bool l) {
    m_loading = l;
    emit hogsChanged();
}

QVariantList SpaceHogsMeasure::rows() const {
    const double top = AnalysisLists::hogTop(m_hogs);
    QVariantList out;
    for (const SpaceHog& h : m_hogs)
        out.append(QVariantMap{{"title", h.title},
                               {"detail", h.detail},
                               {"path", h.path},
                               {"sizeText", AnalysisLists::hogSize(h.size, m_loading)},
                               {"fraction", double(h.size) / top},
                               {"safeToClean", h.safeToClean}});
    return out;
}

void SpaceHogsMeasure::measure() {
    setLoading(true);
    QStringList paths;
    for (const SpaceHog& h : m_hogs)
        paths.append(h.path);
    // Copied before the pass begins: a setMeasure() call during the pass takes effect from the
    // next one.
    const Measure size = measurer() ? measurer() : Measure(&placeSize);
    // The guard is made and read on the main thread; the flag lets the pass stop early.
    QPointer<SpaceHogsMeasure> guard(this);
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    QThreadPool::globalInstance()->start([guard, alive, paths, size] {
        for (const QString& p : paths) {
            if (!alive->load()) return;
            const qint64 bytes = size(p);
            SerialQueue::onMain([guard, p, bytes] {
                if (guard) guard->take(p, bytes);
            });
        }
        SerialQueue::onMain([guard] {
            if (!guard) return;
            guard->setLoading(false);
            // The flag is cleared before the new pass starts, so several moves during one pass
            // lead to a single further pass.
            if (std::exchange(guard->m_stale, false)) guard->measure();
        });
    });
}

void SpaceHogsMeasure::take(const QString& path, qint64 size) {
    AnalysisLists::placeMeasured(m_hogs, path, size);
    emit hogsChanged();
}
