/*
 * Builds the card's text on demand from a MacInfoPage it owns and a health function, and keeps no
 * copy of either. A change in the computer's details or, unless switched off, in the monitor's
 * sampled flag is passed on as changed(), and readers then call the getters again.
 */
#include "Core/Toggles/ShareCardPage.h"

#include "Core/Base/Fmt.h"
#include "Core/Monitor/HealthAssessment.h"
#include "Core/Monitor/SystemMonitor.h"

#include <QVariantMap>

ShareCardPage::ShareCardPage(QObject* parent) : ShareCardPage(Options{}, parent) {}

ShareCardPage::ShareCardPage(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_info(new MacInfoPage(m_options.info, this)) {
    if (!m_options.health)
        m_options.health = [] {
            // Assessed anew at each call, so scoreText() and headline() each run it once.
            const HealthAssessment a = HealthAssessment::fromMonitor(SystemMonitor::shared());
            return Health{SystemMonitor::shared().hasSampled(), a.score, a.headline()};
        };
    connect(m_info, &MacInfoPage::changed, this, &ShareCardPage::changed);
    connect(m_info, &MacInfoPage::statusChanged, this, &ShareCardPage::changed);
    if (m_options.followMonitor)
        connect(&SystemMonitor::shared(), &SystemMonitor::hasSampledChanged, this, &ShareCardPage::changed);
}

QString ShareCardPage::title() const {
    return m_info->title();
}

// Uses its arguments alone, so it works without a page. Empty cores leave the chip by itself, and
// an empty reserved text drops its brackets too.
QList<std::pair<QString, QString>> ShareCardPage::lines(const MacSpecs& s, const QString& osLine,
                                                        const MacInfoPage::Facts& f) {
    QList<std::pair<QString, QString>> out;
    if (!s.modelID.isEmpty()) out.append({QStringLiteral("Model"), s.modelID});
    out.append({QStringLiteral("Processor"), s.cores.isEmpty() ? s.chip : s.chip + " · " + s.cores});
    out.append({QStringLiteral("Memory"), s.memory});
    out.append({QStringLiteral("System"), osLine});
    if (f.rootVolume)
        out.append({QStringLiteral("Startup disk"),
                    Fmt::bytes(f.rootVolume->total, 1) +
                        (f.rootVolume->reserved.isEmpty() ? QString() : " (" + f.rootVolume->reserved + ")") +
                        " · " + Fmt::bytes(f.rootVolume->availableImportant, 1) + " free"});
    if (f.battery)
        out.append({QStringLiteral("Battery health"),
                    Fmt::percentDown(MacInfoPage::batteryHealth(*f.battery)) + " · " +
                        QString::number(f.battery->cycleCount) + " cycles"});
    return out;
}

QVariantList ShareCardPage::rows() const {
    QVariantList out;
    // Until the specs have a value there is nothing to dereference below, and the card has no
    // rows.
    if (!m_info->specs()) return out;
    for (const auto& [label, value] : lines(*m_info->specs(), m_info->osLine(), m_info->facts()))
        out << QVariantMap{{"label", label}, {"value", value}};
    return out;
}

QString ShareCardPage::scoreText() const {
    const Health h = m_options.health();
    // A sampled monitor can still lack a score, so both are tested. A score of 0 is a real one and
    // is shown as “0”.
    if (!h.sampled || !h.score) return QStringLiteral("Not measured yet");
    return QString::number(*h.score);
}

QString ShareCardPage::headline() const {
    const Health h = m_options.health();
    // Hidden until sampled, in step with scoreText().
    return h.sampled ? h.headline : QString();
}
