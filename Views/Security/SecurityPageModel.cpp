/*
 * Runs the security checks on a pool thread and publishes their list and summary together on the
 * main thread. reload() numbers each run, and a result is stored only if its number is still the
 * latest. The runner can be passed in; Security::run() is the default.
 */
#include "SecurityPageModel.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Core/Base/SerialQueue.h"

#include <QPointer>
#include <QProcess>
#include <QThreadPool>

SecurityPageModel::SecurityPageModel(QObject* parent)
    : SecurityPageModel([] { return Security::run(); }, parent) {}

SecurityPageModel::SecurityPageModel(Runner runner, QObject* parent)
    : QObject(parent), m_runner(std::move(runner)) {}

QVariantList SecurityPageModel::checks() const {
    QVariantList out;
    for (const SecurityCheck& c : m_checks)
        out.append(QVariant::fromValue(c));
    return out;
}

void SecurityPageModel::reload() {
    const quint64 generation = ++m_generation;
    // m_loading starts out true, so the first reload() sends no loadingChanged, and neither does
    // one that overlaps a run.
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    QPointer<SecurityPageModel> self(this);
    QThreadPool::globalInstance()->start([self, generation, runner = m_runner] {
        QList<SecurityCheck> result = runner();
        SerialQueue::onMain([self, generation, result = std::move(result)] {
            // Only the newest run may publish: an older one finishing late would show stale answers.
            if (!self || generation != self->m_generation) return;
            // All members are set before the first signal, so a handler sees checks, summary and
            // loading state of the same run.
            self->m_checks = result;
            self->m_summary = Security::summarize(result);
            self->m_loading = false;
            emit self->checksChanged();
            emit self->loadingChanged();
        });
    });
}

void SecurityPageModel::openFix(const QString& panel) const {
    // Only the panels the check itself names, each as one fixed argument.
    if (panel != QLatin1String("sharing")) return;
    Platform::ChildEnvironment::startDetached(QStringLiteral("/usr/bin/gnome-control-center"), {panel});
}
